#pragma once
#include "object/RyxBase.h"

#include <ryx/platform/ReadOnlyFile.h>

#include <memory>
#include <string>

class Stream;

// Keeps a mounted archive file open for as long as the file manager lives. Entries are read from it
// in place, so opening an entry costs no new opening of the archive.
class WadFileHandle : public RyxBase {
public:
    WadFileHandle(std::unique_ptr<Stream> stream, const std::u16string& path);
    ~WadFileHandle() override;

    const platform::ReadOnlyFile& file() const { return archive; }

private:
    std::unique_ptr<Stream> stream;
    platform::ReadOnlyFile archive;
};
