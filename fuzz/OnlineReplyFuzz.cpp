#include "online/NetTestReply.h"
#include "online/ReplyText.h"

#include <cstddef>
#include <cstdint>

// The connection test's reply and the upload reply's lines: any bytes give lines, never a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const NetTestReply reply(data, size);
    if (reply.masterServer && (reply.masterServer->port == 0 || !reply.logLines.empty())) {
        __builtin_trap();
    }
    replyLines(data, size);
    return 0;
}
