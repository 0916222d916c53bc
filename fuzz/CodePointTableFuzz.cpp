#include "FuzzSupport.h"
#include "text/CodePointTable.h"

#include <cstddef>
#include <cstdint>

// A ".codepointLUT" file's bytes: read when its count fits its length, else rejected; never read past.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    installThrowingFatalErrorSink();
    try {
        const CodePointTable table = CodePointTable::fromFile(data, size, u"Fuzz.codepointLUT");
        if (CodePointTable::FILE_HEADER_SIZE + table.size() * CodePointTable::FILE_ENTRY_SIZE > size) {
            __builtin_trap();
        }
    } catch (const FatalError&) {
        // A count beyond the file's end.
    }
    return 0;
}
