#pragma once
#include "io/ByteBuffer.h"
#include "object/RyxBase.h"

#include <cstdint>
#include <memory>
#include <string>

// Load only on first use when the engine allows delayed loading.
constexpr int MEMORYFILE_DELAYED = 1;

// The bytes of all memory files currently loaded.
extern int32_t memoryFileBytes;

// The whole content of one named file, read through the file manager and kept in memory.
class MemoryFile : public RyxBase {
public:
    MemoryFile(int flags, const std::u16string& fileName);
    ~MemoryFile() override;

    // Reads the file unless its content is held already; the number of bytes read.
    int32_t load();
    // Frees the content; the name stays, so load can read it again.
    void unload();

    // Null while not loaded.
    std::unique_ptr<ByteBuffer> data;
    std::u16string fileName;

private:
    void readContent(ByteBuffer& content) const;
};
