#pragma once
#include "io/FileStream.h"
#include "io/WadEntry.h"
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"

#include <ryx/platform/MappedRegion.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class Stream;
class WadFileHandle;
struct libdeflate_decompressor;
namespace platform {
class ReadOnlyFile;
}

// Opens files by name from the mounted archives, or from the folders in disk-only mode; a file that
// must exist and is missing is fatal. In archive-creation mode it records every file read from the
// disk for the current archive and writes the archives when it is destroyed.
class FileManager {
    RYX_DECLARE_ROOT_CLASS()

public:
    FileManager();
    FileManager(const FileManager&) = delete;
    FileManager& operator=(const FileManager&) = delete;
    virtual ~FileManager();

    // Makes the archive current and mounts it unless it is mounted already (".hq2x" appended at hq2x 2).
    void useWad(const std::u16string& archivePath);

    // A stream at the file's first byte; the caller reads exactly size bytes (the stream of a raw
    // archive entry goes on past it).
    std::unique_ptr<Stream> open(const std::u16string& name, int32_t* size = nullptr);
    std::unique_ptr<Stream> openWad(const std::u16string& name, int32_t* size = nullptr);
    std::unique_ptr<FileStream> openDisk(const std::u16string& name, int32_t* size = nullptr);
    // The size of an archive entry once inflated; fatal when the archives hold no such file.
    int32_t wadFileSize(const std::u16string& name) const;
    // The whole entry into target (wadFileSize bytes), inflated there without a copy between; false when
    // the archive holds fewer bytes of a stored entry.
    bool readWad(const std::u16string& name, uint8_t* target);

    // The bytes of a file stored whole in a mounted archive, mapped from the archive rather than read;
    // null when the file is looked up on disk or is stored compressed. Fatal when the archives hold no
    // such file.
    std::unique_ptr<platform::MappedRegion> mapStored(const std::u16string& name);

    bool exists(const std::u16string& name) const;
    bool existsInWad(const std::u16string& name) const;
    static bool existsOnDisk(const std::u16string& name);

    // Each returns only when the file exists.
    void verifyFile(const std::u16string& name) const;
    void verifyFileWad(const std::u16string& name) const;
    static void verifyFileDisk(const std::u16string& name);

    // At hq2x 2, "override.hq2x/" + name when that file opens; otherwise the name unchanged.
    static std::u16string getOverridePath(const std::u16string& name);

    // Writes every recorded archive, uncompressed; the table is empty afterwards.
    void saveWads();
    // Writes the recorded files of one archive into "./wad/win/" (".z" appended when compressed)
    // and removes them from the table.
    void saveSubWad(bool bCompress, const std::u16string& archiveName);

    bool bDiskOnly = false;
    bool bCreateWads = false;
    bool bUseWad = true;
    std::unordered_map<std::u16string, WadEntry> wadTable;
    std::u16string currentWad;
    RyxBase openWads;

private:
    bool looksInWads() const { return bUseWad && !bDiskOnly; }
    void recordForWad(const std::u16string& name);
    void mountDirectory(const std::u16string& archivePath);
    const platform::ReadOnlyFile& mountedArchive(const WadEntry& entry);
    const WadEntry& findWadEntry(const std::u16string& name) const;
    std::unique_ptr<Stream> inflateEntry(const WadEntry& entry, const platform::ReadOnlyFile& archive);
    void inflateInto(const WadEntry& entry, const platform::ReadOnlyFile& archive, uint8_t* target);

    // The mounted archives by path; each handle is a child of openWads.
    std::unordered_map<std::u16string, WadFileHandle*> handleByWad;
    // Stored bytes of the compressed entry being inflated, kept between opens to spare allocations.
    std::vector<uint8_t> storedScratch;
    struct DecompressorDeleter {
        void operator()(libdeflate_decompressor* decompressor) const;
    };
    // Made at the first compressed entry and kept: it carries no state from one entry to the next.
    std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor;
    // Read through this manager, not the engine's: the archives are written while it is being deleted.
    std::vector<uint8_t> readRecordedFile(const std::u16string& name);
};
