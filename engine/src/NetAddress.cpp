#include "NetAddress.h"

#include "StringUtils.h"

std::u16string NetAddress::toString() const {
    return formatString(u"%d.%d.%d.%d:%d", static_cast<int>(address >> 24),
                        static_cast<int>(address >> 16 & 0xff), static_cast<int>(address >> 8 & 0xff),
                        static_cast<int>(address & 0xff), static_cast<int>(port));
}
