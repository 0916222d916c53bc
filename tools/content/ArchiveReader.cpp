/*
 * Reads the entries of one packed archive through the engine's shared file manager. The
 * constructor mounts the archive and lists its directory once; contains() searches that list,
 * while the reading methods go back to the engine.
 */
#include "ArchiveReader.h"

#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ByteBuffer.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/MemoryFile.h"
#include "io/WadDirectoryReader.h"
#include "render/SkinInfoFile.h"
#include "util/StringUtils.h"

#include <algorithm>

ArchiveReader::ArchiveReader(const std::string& path) : archivePath(path) {
    FileManager& files = *ryx->pFileManager;
    files.bUseWad = true;
    files.bDiskOnly = false;
    makeCurrent();
    const std::unique_ptr<FileStream> stream = files.openDisk(utf8ToWide(path));
    for (const WadEntry& entry : WadDirectoryReader(utf8ToWide(path), u"ryxtool").read(*stream)) {
        entryNames.push_back(wideToUtf8(entry.filename));
    }
}

// The file manager is shared by all readers, so each reading method calls this first; otherwise a
// name could be looked up in the archive another reader selected last.
void ArchiveReader::makeCurrent() const {
    ryx->pFileManager->useWad(utf8ToWide(archivePath));
}

bool ArchiveReader::contains(const std::string& name) const {
    return std::find(entryNames.begin(), entryNames.end(), name) != entryNames.end();
}

std::vector<uint8_t> ArchiveReader::read(const std::string& name) const {
    makeCurrent();
    const MemoryFile file(0, utf8ToWide(name));
    return std::vector<uint8_t>(file.data->data, file.data->data + file.data->size);
}

Bitmap ArchiveReader::image(const std::string& name) const {
    makeCurrent();
    const MemoryImageFile file(0, utf8ToWide(name));
    Bitmap bitmap(file.width, file.height);
    // Copies width * height pixels, so the decoded image must hold at least that many.
    std::copy(file.pImageData.get(), file.pImageData.get() + bitmap.pixels.size(), bitmap.pixels.begin());
    return bitmap;
}

SkinInfo ArchiveReader::skins(const std::string& name) const {
    makeCurrent();
    return SkinInfoFile::read(utf8ToWide(name));
}
