/*
 * Serves files by name from mounted WAD archives or from disk, and can record the files opened
 * from disk to build new archives. useWad mounts an archive and merges its directory into
 * wadTable; open, exists and verifyFile then ask looksInWads whether to use that table or the
 * disk. Entries stored raw are streamed from the archive, while compressed ones are inflated whole
 * into memory. In creation mode nothing is mounted: openDisk records each name under currentWad,
 * and the destructor has the archives written.
 */
#include "io/FileManager.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/FileStream.h"
#include "io/FileUtils.h"
#include "io/MemoryStream.h"
#include "io/WadDirectoryReader.h"
#include "io/WadEntryStream.h"
#include "io/WadFileHandle.h"
#include "io/WadWriter.h"
#include "util/StringUtils.h"

#include <ryx/platform/System.h>

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

RuntimeClass FileManager::classRecord(u"FileManager", &FileManager::classRecord, nullptr);

namespace {

constexpr int HQ2X_DOUBLE_RESOLUTION = 2;
constexpr char16_t HQ2X_SUFFIX[] = u".hq2x";
constexpr char16_t OVERRIDE_FOLDER[] = u"override.hq2x/";
constexpr char16_t WAD_OUTPUT_FOLDER[] = u"./wad/win/";
constexpr char16_t COMPRESSED_WAD_SUFFIX[] = u".z";

// The steps of an operation report under the operation's own name.
const std::u16string USE_WAD = u"FileManager::useWad";
const std::u16string OPEN_WAD = u"FileManager::openWad";

// Reads false while ryx is null, so paths then get neither the suffix nor the override folder.
bool isDoubleResolution() {
    return ryx && ryx->hq2x == HQ2X_DOUBLE_RESOLUTION;
}

// Archives go to the build folder by their file-name part, each to its own file.
std::u16string wadOutputPath(bool bCompress, const std::u16string& archiveName) {
    // A file-name part of main.wad gives ./wad/win/main.wad, or ./wad/win/main.wad.z when
    // compressed.
    return WAD_OUTPUT_FOLDER + getFileNamePart(archiveName) + (bCompress ? COMPRESSED_WAD_SUFFIX : u"");
}

std::u16string errorText(int errorNumber) {
    return utf8ToWide(std::strerror(errorNumber));
}

} // namespace

FileManager::FileManager() {
    RYX_LOG(u"Starting...");
    if (bCreateWads) {
        // Creation records files as they are opened from disk, so it cannot be combined with
        // reading them from archives.
        RYX_ASSERT(!bUseWad);
    }
}

FileManager::~FileManager() {
    RYX_LOG(u"%d opened WAD files.", openWads.countChildren());
    if (bCreateWads) {
        saveWads();
    }
    // handleByWad refers to these same handles, so no entry may be read after this.
    openWads.deleteAllChildren();
}

void FileManager::useWad(const std::u16string& archivePath) {
    const std::u16string path = isDoubleResolution() ? archivePath + HQ2X_SUFFIX : archivePath;
    // Set before the early return because creation mode, which mounts nothing, still needs it:
    // recordForWad files each name under it.
    currentWad = path;
    if (bCreateWads || !bUseWad || wadTable.contains(path)) {
        return;
    }
    // The archive's own path goes into the table as a marker, so a second useWad with the same
    // path returns early.
    wadTable.emplace(path, WadEntry{path, path, 0, 0, 0});
    auto* handle = new WadFileHandle(openDisk(path), getOverridePath(path));
    openWads.addChild(handle);
    handleByWad.emplace(path, handle);
    mountDirectory(path);
}

void FileManager::mountDirectory(const std::u16string& path) {
    // The directory is read through a second stream that closes when this function ends; later
    // entry reads go through the handle in handleByWad.
    const std::unique_ptr<FileStream> archive = openDisk(path);
    for (const WadEntry& entry : WadDirectoryReader(path, USE_WAD).read(*archive)) {
        // The first archive mounted, and the first record within it, wins.
        wadTable.try_emplace(entry.filename, entry);
        if (ryx && !ryx->bDebugLocked) {
            RYX_LOG_AS(USE_WAD, u"%s WAD contents: %s @ %d (%d/%d bytes) %s", path, entry.filename,
                       entry.offset, entry.storedSize, entry.fileSize,
                       entry.storedSize == entry.fileSize ? u"OK" : u"COMPRESSED");
        }
    }
}

std::unique_ptr<Stream> FileManager::open(const std::u16string& name, int32_t* size) {
    if (looksInWads()) {
        return openWad(name, size);
    }
    return openDisk(name, size);
}

std::unique_ptr<Stream> FileManager::openWad(const std::u16string& name, int32_t* size) {
    const WadEntry& entry = findWadEntry(name);
    const platform::ReadOnlyFile& archive = mountedArchive(entry);
    if (size) {
        *size = entry.fileSize;
    }
    // Equal sizes are the only mark of an uncompressed entry: 1000 stored of 1000 is streamed
    // directly, 400 stored of 1000 is inflated.
    if (entry.storedSize == entry.fileSize) {
        return std::make_unique<WadEntryStream>(archive, entry.offset, entry.fileSize);
    }
    return inflateEntry(entry, archive);
}

// Returns null for files on disk and for compressed entries, whose archive bytes are not the
// file's content, so callers need another way to read those. A name missing from the table is
// still reported as an error.
std::unique_ptr<platform::MappedRegion> FileManager::mapStored(const std::u16string& name) {
    if (!looksInWads()) {
        return nullptr;
    }
    const WadEntry& entry = findWadEntry(name);
    if (entry.storedSize != entry.fileSize) {
        return nullptr;
    }
    return platform::MappedRegion::map(mountedArchive(entry), entry.offset, entry.fileSize);
}

int32_t FileManager::wadFileSize(const std::u16string& name) const {
    return findWadEntry(name).fileSize;
}

// The target must have room for wadFileSize bytes. A short read of a raw entry returns false,
// whereas a short or damaged compressed entry is reported as an error inside inflateInto.
bool FileManager::readWad(const std::u16string& name, uint8_t* target) {
    const WadEntry& entry = findWadEntry(name);
    const platform::ReadOnlyFile& archive = mountedArchive(entry);
    if (entry.storedSize == entry.fileSize) {
        return archive.readAt(entry.offset, target, entry.fileSize) == entry.fileSize;
    }
    inflateInto(entry, archive, target);
    return true;
}

// The result refers into wadTable and must not be used once that entry is erased. The dereference
// at the end relies on RYX_ERROR_AS not returning.
const WadEntry& FileManager::findWadEntry(const std::u16string& name) const {
    const auto found = wadTable.find(name);
    if (found == wadTable.end()) {
        RYX_ERROR_AS(OPEN_WAD, u"WAD entry %s not found.", name);
    }
    return found->second;
}

const platform::ReadOnlyFile& FileManager::mountedArchive(const WadEntry& entry) {
    const auto handle = handleByWad.find(entry.wadFileName);
    if (handle == handleByWad.end() || !handle->second->file().isOpen()) {
        RYX_ERROR_AS(OPEN_WAD, u"WAD file '%s' could not be opened for reading.", entry.wadFileName);
    }
    return handle->second->file();
}

std::unique_ptr<Stream> FileManager::inflateEntry(const WadEntry& entry, const platform::ReadOnlyFile& archive) {
    // The array stays owned here while it is being filled, and passes to the stream only once
    // inflateInto has accepted the data.
    std::unique_ptr<uint8_t[]> inflated(new uint8_t[static_cast<size_t>(entry.fileSize)]);
    inflateInto(entry, archive, inflated.get());
    return std::make_unique<MemoryStream>(inflated.release(), entry.fileSize);
}

void FileManager::DecompressorDeleter::operator()(libdeflate_decompressor* decompressor) const {
    libdeflate_free_decompressor(decompressor);
}

void FileManager::inflateInto(const WadEntry& entry, const platform::ReadOnlyFile& archive, uint8_t* target) {
    // The scratch buffer and the decompressor are members reused from call to call, so two entries
    // must not be inflated through one manager at the same time.
    storedScratch.resize(static_cast<size_t>(entry.storedSize));
    const int64_t storedBytes = archive.readAt(entry.offset, storedScratch.data(), entry.storedSize);
    if (storedBytes != entry.storedSize) {
        RYX_ERROR_AS(OPEN_WAD, u"WAD entry %s is cut short: %d of %d bytes could be read from '%s'.",
                     entry.filename, static_cast<int32_t>(storedBytes), entry.storedSize, entry.wadFileName);
    }
    // Allocated with the first compressed entry, then kept for later ones; DecompressorDeleter
    // frees it.
    if (!decompressor) {
        decompressor.reset(libdeflate_alloc_decompressor());
        RYX_ASSERT(decompressor != NULL);
    }
    // Passing a place for the actual size makes libdeflate accept output shorter than the target,
    // so the length has to be compared separately below. For a fileSize of 1000, a stream of 1100
    // bytes fails with insufficient space, while one of 900 succeeds and is caught by the
    // comparison.
    size_t uncompressedSize = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(decompressor.get(), storedScratch.data(), storedScratch.size(), target,
                                   static_cast<size_t>(entry.fileSize), &uncompressedSize);
    if (result != LIBDEFLATE_SUCCESS) {
        RYX_ERROR_AS(OPEN_WAD, u"WAD entry %s in '%s' is damaged: %hs.", entry.filename, entry.wadFileName,
                     result == LIBDEFLATE_INSUFFICIENT_SPACE ? "it inflates to more bytes than its size"
                                                             : "its zlib stream is broken");
    }
    if (uncompressedSize != static_cast<size_t>(entry.fileSize)) {
        RYX_ERROR_AS(OPEN_WAD, u"WAD entry %s in '%s' is damaged: it inflates to %d bytes instead of %d.",
                     entry.filename, entry.wadFileName, static_cast<int32_t>(uncompressedSize),
                     entry.fileSize);
    }
}

std::unique_ptr<FileStream> FileManager::openDisk(const std::u16string& name, int32_t* size) {
    const std::u16string path = getOverridePath(name);
    auto stream = std::make_unique<FileStream>(STREAM_READ, path);
    if (!stream->bOpen) {
        const int errorNumber = stream->openError();
        RYX_ERROR(u"Failed to open file '%s' (errno %d:%s, cwd %s)", path, errorNumber,
                  errorText(errorNumber), getCurrentFolder());
    }
    // Some systems let a folder be opened for reading, so a successful open does not yet prove
    // that this is a file.
    if (!platform::isRegularFile(wideToUtf8(path))) {
        RYX_ERROR(u"Failed to open file '%s': it is a folder or a device, not a file (cwd %s)", path,
                  getCurrentFolder());
    }
    if (size) {
        *size = stream->size;
    }
    // The requested name is recorded, not the override path, so the archive entry carries the name
    // that callers ask for.
    if (bCreateWads && !bDiskOnly) {
        recordForWad(name);
    }
    return stream;
}

// A name belongs to the archive that was current when it was first opened; later openings under
// another archive leave it there. Offset and sizes stay 0 in this record.
void FileManager::recordForWad(const std::u16string& name) {
    if (wadTable.contains(name)) {
        RYX_LOG_AS(u"FileManager::openDisk", u"Skipping already existing file '%s' in wad creation.", name);
        return;
    }
    wadTable.emplace(name, WadEntry{name, currentWad, 0, 0, 0});
}

bool FileManager::exists(const std::u16string& name) const {
    return looksInWads() ? existsInWad(name) : existsOnDisk(name);
}

bool FileManager::existsInWad(const std::u16string& name) const {
    return wadTable.contains(name);
}

bool FileManager::existsOnDisk(const std::u16string& name) {
    return fileExists(getOverridePath(name));
}

void FileManager::verifyFile(const std::u16string& name) const {
    if (looksInWads()) {
        verifyFileWad(name);
    } else {
        verifyFileDisk(name);
    }
}

void FileManager::verifyFileWad(const std::u16string& name) const {
    if (!existsInWad(name)) {
        RYX_ERROR(u"File '%s' does not exist.", name);
    }
}

void FileManager::verifyFileDisk(const std::u16string& name) {
    if (!existsOnDisk(name)) {
        // Copied at once because the calls that build the message may overwrite errno.
        const int errorNumber = errno;
        RYX_ERROR(u"File %s verification failed (errno %d:%s, cwd %s)", name, errorNumber,
                  errorText(errorNumber), getCurrentFolder());
    }
}

// At double resolution a/b.png becomes override.hq2x/a/b.png if that file exists. Otherwise the
// name comes back unchanged, so overrides can cover just some of the files.
std::u16string FileManager::getOverridePath(const std::u16string& name) {
    if (isDoubleResolution()) {
        const std::u16string overridePath = OVERRIDE_FOLDER + name;
        if (fileExists(overridePath)) {
            return overridePath;
        }
    }
    return name;
}

void FileManager::saveWads() {
    while (!wadTable.empty()) {
        saveSubWad(false, wadTable.begin()->second.wadFileName);
    }
}

void FileManager::saveSubWad(bool bCompress, const std::u16string& archiveName) {
    const std::u16string path = wadOutputPath(bCompress, archiveName);
    // Keeps the openDisk calls made while reading the files back from handing each name to
    // recordForWad again. The flag is not reset here, so files opened afterwards are not recorded
    // either.
    bDiskOnly = true;
    WadWriter writer(archiveName, bCompress);
    writer.reportFunction = RYX_FUNCTION_NAME;
    for (const auto& [name, entry] : wadTable) {
        if (entry.wadFileName == archiveName) {
            writer.addFile(name, readRecordedFile(name));
        }
    }
    // A failed write is only logged, unlike a short read in readRecordedFile, which is reported as
    // an error.
    if (!writer.write(path)) {
        RYX_LOG(u"Failed to write WAD %s.", path);
    }
    std::erase_if(wadTable, [&](const auto& item) { return item.second.wadFileName == archiveName; });
}

std::vector<uint8_t> FileManager::readRecordedFile(const std::u16string& name) {
    int32_t size = 0;
    // The call fills in size, which the vector and the read below depend on.
    const std::unique_ptr<Stream> stream = open(name, &size);
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    const int32_t bytesRead = stream->read(bytes.data(), size);
    // A partial file must not enter the archive, where its shortened length would pass for the
    // real one.
    if (bytesRead != size) {
        RYX_ERROR_AS(u"FileManager::saveSubWad", u"File '%s' delivered %d of %d bytes.", name, bytesRead,
                     size);
    }
    return bytes;
}
