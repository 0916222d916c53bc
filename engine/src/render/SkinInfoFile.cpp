/*
 * Chooses between a compiled frame block and a frame list built from loose files, and produces the
 * block while archives are being created. Control enters at read, which either decodes the preload
 * or calls build and then, if archives are being made, writePreload. Disk-only mode rules the
 * archives out in both decisions.
 */
#include "render/SkinInfoFile.h"

#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "image/MemoryImageFile.h"
#include "io/ByteBuffer.h"
#include "io/FileManager.h"
#include "io/FileStream.h"
#include "io/MemoryFile.h"
#include "io/MemoryIniFile.h"

#include <memory>

namespace {

// Sets the file manager's disk-only mode and restores the previous one.
class DiskOnlyScope {
  public:
    // Keeps the earlier value rather than assuming false, so nested use or an early exit leaves
    // the manager as it was.
    explicit DiskOnlyScope(FileManager& files) : files(files), previous(files.bDiskOnly) {
        files.bDiskOnly = true;
    }
    ~DiskOnlyScope() { files.bDiskOnly = previous; }
    DiskOnlyScope(const DiskOnlyScope&) = delete;
    DiskOnlyScope& operator=(const DiskOnlyScope&) = delete;

  private:
    FileManager& files;
    bool previous;
};

} // namespace

SkinInfo SkinInfoFile::read(const std::u16string& imageName) {
    FileManager& files = *ryx->pFileManager;
    if (files.bUseWad && !files.bDiskOnly) {
        const MemoryFile preload(0, preloadName(imageName));
        return SkinInfo::fromBlock(preload.data->data, size_t(preload.data->size), preloadName(imageName));
    }
    SkinInfo info = build(imageName);
    if (files.bCreateWads && !files.bDiskOnly) {
        writePreload(imageName, info);
        // Read once so that the archive being built records it.
        const MemoryFile recorded(0, preloadName(imageName));
    }
    return info;
}

SkinInfo SkinInfoFile::build(const std::u16string& imageName) {
    // Only the header is read, because size and alpha are all that is needed from the image here.
    const MemoryImageFile header(MEMORYIMAGEFILE_HEADER_ONLY, imageName);
    FileManager& files = *ryx->pFileManager;
    if (!files.exists(iniName(imageName))) {
        return SkinInfo::wholeImage(header.width, header.height, header.bHasAlpha);
    }
    std::unique_ptr<MemoryIniFile> ini;
    {
        // The inner block ends disk-only mode as soon as the ini file has been read.
        const DiskOnlyScope diskOnly(files);
        ini = std::make_unique<MemoryIniFile>(iniName(imageName));
    }
    return SkinInfo::fromIni(*ini, header.width, header.height, header.bHasAlpha);
}

void SkinInfoFile::writePreload(const std::u16string& imageName, const SkinInfo& info) {
    const std::unique_ptr<ByteBuffer> block = info.toBlock();
    FileStream file(STREAM_WRITE, preloadName(imageName));
    if (file.bOpen) {
        file.write(block->data, block->size);
    }
    // A file that did not open and a flush that fails end in the same error.
    if (!file.bOpen || !file.flush()) {
        RYX_ERROR(u"Could not write the skin information '%s'.", preloadName(imageName));
    }
}
