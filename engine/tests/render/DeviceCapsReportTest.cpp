/*
 * Checks the text that DeviceCapsReport makes from Direct3D capability and adapter structures.
 * Each test fills a few fields, turns the wide lines into UTF-8 and looks for exact lines or for
 * the line following a given one. The tests count on fields they do not set being zero. Leading
 * tabs and the order of lines are part of what is checked.
 */
#include "render/DeviceCapsReport.h"

#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> narrowLines(const std::vector<std::u16string>& lines) {
    std::vector<std::string> result;
    for (const std::u16string& line : lines) {
        result.push_back(wideToUtf8(line));
    }
    return result;
}

// The line after the one that starts with the prefix, or "<none>".
std::string lineAfter(const std::vector<std::string>& lines, const std::string& prefix) {
    // Searching backwards from position 0 can only match at the start, so "\tCaps:" does not find
    // "\tDevCaps:".
    const auto found = std::find_if(lines.begin(), lines.end(),
                                    [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
    // The end is tested first, since stepping past it would be invalid.
    return found != lines.end() && found + 1 != lines.end() ? *(found + 1) : "<none>";
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST(DeviceCapsReport, FlagFieldsListSetFlagsThenClearOnes) {
    D3DCAPS9 caps;
    // With these bits set no DevCaps flag is left to list as unsupported, so that line is missing
    // altogether and the next field follows at once.
    caps.DevCaps = 0x01FFFFF0;
    caps.CursorCaps = D3DCURSORCAPS_LOWRES;
    const auto lines = narrowLines(DeviceCapsReport::capsLines(caps));
    EXPECT_EQ(lineAfter(lines, "\tDevCaps:"), "\tPrimitiveMiscCaps:");
    EXPECT_TRUE(contains(lines, "\tCaps:"));
    // A field of zero still prints its name, with nothing after the colon, and then its clear
    // flags.
    EXPECT_EQ(lineAfter(lines, "\tCaps:"), "\t(unsupported)  D3DCAPS_READ_SCANLINE");
    EXPECT_EQ(
        lineAfter(lines, "\tPresentationIntervals:"),
        "\t(unsupported)  D3DPRESENT_INTERVAL_IMMEDIATE D3DPRESENT_INTERVAL_ONE D3DPRESENT_INTERVAL_TWO "
        "D3DPRESENT_INTERVAL_THREE D3DPRESENT_INTERVAL_FOUR");
    EXPECT_TRUE(contains(lines, "\tCursorCaps: D3DCURSORCAPS_LOWRES"));
    // One set and one clear flag show both lines: the set one after the name, the other beneath.
    EXPECT_EQ(lineAfter(lines, "\tCursorCaps:"), "\t(unsupported)  D3DCURSORCAPS_COLOR");
}

// The type is a single value and not a set of bits, so the one chosen is named and the remaining
// types go on the unsupported line.
TEST(DeviceCapsReport, DeviceTypeNamesItsValue) {
    D3DCAPS9 caps;
    caps.DeviceType = D3DDEVTYPE_REF;
    const auto lines = narrowLines(DeviceCapsReport::capsLines(caps));
    // Guards the two indexed reads below.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\tDeviceType: D3DDEVTYPE_REF");
    EXPECT_EQ(lines[1], "\t(unsupported)  D3DDEVTYPE_HAL D3DDEVTYPE_SW");
}

TEST(DeviceCapsReport, NumbersInTheirFormats) {
    D3DCAPS9 caps;
    caps.MaxTextureWidth = 4096;
    caps.MaxVertexW = 1.5f;
    // One field holds both a flag and a number in its low bits, and the report splits them: the
    // flag by name on one line and the masked 8 on a line of its own.
    caps.FVFCaps = D3DFVFCAPS_PSIZE | 8;
    caps.PixelShaderVersion = 0xFFFF0200;
    const auto lines = narrowLines(DeviceCapsReport::capsLines(caps));
    EXPECT_TRUE(contains(lines, "\tMaxTextureWidth: 4096"));
    EXPECT_TRUE(contains(lines, "\tMaxVertexW: 1.500000"));
    EXPECT_TRUE(contains(lines, "\tFVFCaps: D3DFVFCAPS_PSIZE"));
    EXPECT_TRUE(contains(lines, "\tFVFCaps & D3DFVFCAPS_TEXCOORDCOUNTMASK: 8"));
    EXPECT_TRUE(contains(lines, "\tPixelShaderVersion: 0xffff0200"));
    // The final line pins the end of the report, and the check after it makes sure that no line
    // mentions Caps3.
    EXPECT_EQ(lines.back(), "\tPixelShader1xMaxValue: 0.000000");
    EXPECT_FALSE(std::any_of(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.find("Caps3") != std::string::npos; }));
}

TEST(DeviceCapsReport, AdapterLinesSplitTheDriverVersion) {
    D3DADAPTER_IDENTIFIER9 identifier;
    identifier.Driver = "Mesa";
    identifier.Description = "llvmpipe";
    // Each half holds two 16-bit parts, the upper one first: 0x00040005 is product 4 and version
    // 5, and 0x00160003 is subversion 0x16 = 22 and build 3.
    identifier.DriverVersionHighPart = 0x00040005;
    identifier.DriverVersionLowPart = 0x00160003;
    identifier.VendorId = 0x10de;
    identifier.DeviceIdentifier.Data1 = 0x1234abcd;
    identifier.DeviceIdentifier.Data2 = 0x12;
    identifier.DeviceIdentifier.Data3 = 0xbeef;
    // The last of eight bytes, so the identifier must end in ff after seven zero bytes, each
    // printed as two digits.
    identifier.DeviceIdentifier.Data4[7] = 0xff;
    const std::vector<std::string> expected = {
        "Adapter information:",
        "Driver: Mesa",
        "Description: llvmpipe",
        "DriverVersion (hex): Product(0x0004), Version(0x0005), SubVersion(0x0016), Build(0x0003)",
        "DriverVersion (decimal): Product(4), Version(5), SubVersion(22), Build(3)",
        "VendorId: 0x10de",
        "DeviceId: 0x0",
        "SubSysId: 0x0",
        "Revision: 0x0",
        "DeviceIdentifier: 1234abcd-0012-beef-00000000000000ff",
        "WHQLLevel: 0x0",
    };
    // Comparing the whole list also fixes the number of lines and their order.
    EXPECT_EQ(narrowLines(DeviceCapsReport::adapterLines(identifier)), expected);
}

} // namespace
