#include "FuzzSupport.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "render/SkinInfo.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

// Compiles the bytes as a skin ini text; what compiles reads back from its block unchanged.
void compileIni(const uint8_t* data, size_t size) {
    ByteBuffer text;
    text.append(data, static_cast<int32_t>(size));
    MemoryIniFile ini(text);
    const SkinInfo compiled = SkinInfo::fromIni(ini, 64, 32, true);
    const std::unique_ptr<ByteBuffer> block = compiled.toBlock();
    const SkinInfo read = SkinInfo::fromBlock(block->data, size_t(block->size), u"fuzz.preload");
    if (read.records != compiled.records || read.width != 64 || read.height != 32 || !read.bHasAlpha) {
        __builtin_trap();
    }
}

} // namespace

// The bytes as an ini text and as a compiled block: each is read or rejected, never read past.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    installThrowingFatalErrorSink();
    try {
        compileIni(data, size);
    } catch (const FatalError&) {
        // Missing keys end the compilation.
    }
    try {
        SkinInfo::fromBlock(data, size, u"fuzz.preload");
    } catch (const FatalError&) {
        // A block whose length does not match its count is rejected.
    }
    return 0;
}
