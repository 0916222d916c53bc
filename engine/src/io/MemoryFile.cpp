#include "io/MemoryFile.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "io/FileManager.h"
#include "io/MemoryStream.h"
#include "io/Stream.h"

int32_t memoryFileBytes = 0;

MemoryFile::MemoryFile(int flags, const std::u16string& fileName) : fileName(fileName) {
    if ((flags & MEMORYFILE_DELAYED) != 0 && ryx->bEnableDelayedLoad) {
        ryx->pFileManager->verifyFile(fileName);
    } else {
        load();
    }
}

MemoryFile::~MemoryFile() {
    unload();
    fileName.clear();
}

int32_t MemoryFile::load() {
    if (data) {
        return 0;
    }
    auto content = std::make_unique<ByteBuffer>();
    if (!fileName.empty()) {
        readContent(*content);
    }
    data = std::move(content);
    memoryFileBytes += data->size;
    return data->size;
}

void MemoryFile::readContent(ByteBuffer& content) const {
    int32_t size = 0;
    const std::unique_ptr<Stream> stream = ryx->pFileManager->open(fileName, &size);
    content.size = size;
    // An inflated archive entry is already a block of its own: keep it instead of copying it.
    if (auto* memory = dynamic_cast<MemoryStream*>(stream.get()); memory && memory->size == size) {
        content.data = memory->releaseData();
        return;
    }
    content.data = new uint8_t[static_cast<size_t>(size)];
    // Exactly size bytes: the stream of a raw archive entry goes on into the next entry.
    const int32_t bytesRead = stream->read(content.data, size);
    if (bytesRead != size) {
        RYX_ERROR_AS(u"MemoryFile::load", u"File '%s' delivered %d of %d bytes.", fileName, bytesRead, size);
    }
}

void MemoryFile::unload() {
    if (data) {
        memoryFileBytes -= data->size;
        data.reset();
    }
}
