/*
 * Gathers the frame list of an image from a single whole-image frame, from ini text or from a
 * binary block, and turns it back into a block. The offsets and the field order in recordAt have
 * to agree with the order in which toBlock appends, since a block carries no field names. Fields
 * are signed in memory and pass through unsigned 32-bit values on the way in and out.
 */
#include "render/SkinInfo.h"

#include "core/ErrorManager.h"
#include "io/ByteBuffer.h"
#include "io/LittleEndian.h"
#include "io/MemoryIniFile.h"
#include "util/StringUtils.h"

namespace {

// The version field at offset 0 is written, never read.
constexpr size_t WIDTH_OFFSET = 4;
constexpr size_t HEIGHT_OFFSET = 8;
constexpr size_t ALPHA_OFFSET = 12;
constexpr size_t COUNT_OFFSET = 16;

int32_t fieldAt(const uint8_t* bytes, size_t offset) {
    return static_cast<int32_t>(readLittleEndian32(bytes + offset));
}

// Grows the block by four bytes and overwrites them, so a field lands directly behind the previous
// one. The data pointer is taken after the resize, which may move the storage.
void appendField(std::vector<uint8_t>& block, int32_t value) {
    block.resize(block.size() + 4);
    writeLittleEndian32(block.data() + block.size() - 4, static_cast<uint32_t>(value));
}

SkinRecord recordAt(const uint8_t* bytes) {
    return {fieldAt(bytes, 0),  fieldAt(bytes, 4),  fieldAt(bytes, 8),
            fieldAt(bytes, 12), fieldAt(bytes, 16), fieldAt(bytes, 20)};
}

} // namespace

SkinInfo SkinInfo::wholeImage(int32_t width, int32_t height, bool bHasAlpha) {
    SkinInfo info;
    info.width = width;
    info.height = height;
    info.bHasAlpha = bHasAlpha;
    info.records.push_back({0, 0, width, height, 0, 0});
    return info;
}

SkinInfo SkinInfo::fromIni(MemoryIniFile& ini, int32_t width, int32_t height, bool bHasAlpha) {
    SkinInfo info;
    info.width = width;
    info.height = height;
    info.bHasAlpha = bHasAlpha;
    // Every section counts as a frame, whatever its name; reading a missing "Skin %d" section ends in
    // the INI file's missing-key error.
    const size_t count = ini.sectionCount();
    for (size_t i = 0; i < count; ++i) {
        const std::u16string section = formatString(u"Skin %d", int32_t(i));
        // The origin keys may be absent and then count as 0, unlike the four rectangle keys, which
        // are read unconditionally.
        const auto optional = [&](const char16_t* key) {
            return ini.hasKey(section, key) ? ini.getInt(section, key) : 0;
        };
        info.records.push_back({ini.getInt(section, u"left"), ini.getInt(section, u"top"),
                                ini.getInt(section, u"width"), ini.getInt(section, u"height"),
                                optional(u"origin_adjust_x"), optional(u"origin_adjust_y")});
    }
    return info;
}

SkinInfo SkinInfo::fromBlock(const uint8_t* bytes, size_t size, const std::u16string& name) {
    // The record count lies inside the header, so the length is checked before that field is read.
    if (size < SKININFO_HEADER_BYTES) {
        RYX_ERROR(u"Skin information '%s' is too short for its header: %I64d bytes.", name, int64_t(size));
    }
    const int32_t count = fieldAt(bytes, COUNT_OFFSET);
    // Computed in 64 bits so that a huge count cannot wrap round to a matching length. Two records
    // expect 20 + 24 * 2 = 68 bytes, and both shorter and longer blocks are refused.
    const int64_t expected = int64_t(SKININFO_HEADER_BYTES) + int64_t(SKININFO_RECORD_BYTES) * count;
    if (count < 0 || int64_t(size) != expected) {
        RYX_ERROR(u"Skin information '%s' is damaged: %I64d bytes for %d records.", name, int64_t(size),
                  count);
    }
    SkinInfo info;
    info.width = fieldAt(bytes, WIDTH_OFFSET);
    info.height = fieldAt(bytes, HEIGHT_OFFSET);
    // Only the lowest byte of the field counts.
    info.bHasAlpha = bytes[ALPHA_OFFSET] != 0;
    info.records.reserve(size_t(count));
    for (int32_t i = 0; i < count; ++i) {
        info.records.push_back(recordAt(bytes + SKININFO_HEADER_BYTES + size_t(i) * SKININFO_RECORD_BYTES));
    }
    return info;
}

std::unique_ptr<ByteBuffer> SkinInfo::toBlock() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(SKININFO_HEADER_BYTES + SKININFO_RECORD_BYTES * records.size());
    // These five fields fill offsets 0, 4, 8, 12 and 16, which makes up the 20-byte header.
    for (int32_t field : {SKININFO_VERSION, width, height, bHasAlpha ? 1 : 0, int32_t(records.size())}) {
        appendField(bytes, field);
    }
    for (const SkinRecord& record : records) {
        for (int32_t field : {record.left, record.top, record.width, record.height, record.originAdjustX,
                              record.originAdjustY}) {
            appendField(bytes, field);
        }
    }
    auto block = std::make_unique<ByteBuffer>();
    block->append(bytes.data(), int32_t(bytes.size()));
    return block;
}
