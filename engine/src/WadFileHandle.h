#pragma once
#include "RyxBase.h"

#include <memory>

class Stream;

// Keeps a mounted archive file open for as long as the file manager lives; never read from.
class WadFileHandle : public RyxBase {
public:
    explicit WadFileHandle(std::unique_ptr<Stream> stream);
    ~WadFileHandle() override;

private:
    std::unique_ptr<Stream> stream;
};
