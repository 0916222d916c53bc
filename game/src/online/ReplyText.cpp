/*
 * An empty reply gives no lines, and its pointer is not read.
 */
#include "online/ReplyText.h"

#include "util/StringUtils.h"

std::vector<std::u16string> replyLines(const uint8_t* bytes, size_t count) {
    if (count == 0) {
        return {};
    }
    return splitLines(decodeText(bytes, count));
}
