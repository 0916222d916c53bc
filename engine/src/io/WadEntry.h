#pragma once
#include <cstdint>
#include <string>

// One file known to the file manager: where its data lies in which archive.
struct WadEntry {
    std::u16string filename;
    // The archive holding the file; while archives are being created, the archive it is recorded for.
    std::u16string wadFileName;
    int32_t offset = 0;
    int32_t fileSize = 0;
    // Equal to fileSize when stored raw, else the length of its zlib stream.
    int32_t storedSize = 0;
};
