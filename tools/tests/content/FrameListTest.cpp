/*
 * Checks frame lists given as text and as files beside an SVG drawing. Text cases go through one
 * helper that parses and then checks bounds, and expected failures are turned into message strings
 * to be searched for a fragment. The file test rewrites the same files step by step, so each step
 * depends on what the earlier ones left on disk.
 */
#include "FrameList.h"
#include "ContentError.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The message of the ContentError that the action throws; empty when it throws none.
template <typename Action> std::string faultOf(Action action) {
    try {
        action();
    } catch (const ContentError& error) {
        return error.what();
    }
    return "";
}

// Runs both stages, so a syntax fault and a frame outside the 32 x 32 image reach the caller
// alike, as a ContentError.
FrameList parsedInside(const std::string& text) {
    FrameList list = FrameList::parse(text, "test.frames");
    list.checkInside(32, 32, "test.frames");
    return list;
}

TEST(FrameList, ParsesFramesAndRejectsBadLines) {
    // The blank line takes no index: the frame after it is still 1.
    const FrameList list = parsedInside("0 0 0 10 20  # a\n\n1 12 0 8 8 -3 4  # b\n");
    ASSERT_EQ(list.frames.size(), 2u);
    EXPECT_EQ(list.frames[1].left, 12);
    EXPECT_EQ(list.frames[1].originAdjustX, -3);
    EXPECT_EQ(list.frames[1].originAdjustY, 4);

    const struct {
        const char* text;
        const char* message;
    } bad[] = {
        {"1 0 0 4 4\n", "test.frames:1: frame 0 expected here"},
        {"0 0 0 4\n", "expected index left top width height"},
        {"0 0 0 4 4 2\n", "needs both x and y"},
        {"0 30 0 4 4\n", "leaves the image of 32 x 32"},
        {"0 0 0 0 4\n", "is empty"},
        {"0 0 0 4 4 1 1 x\n", "'x' is not a number"},
        {"0 0 0 4 4 1 4.5\n", "'4.5' is not a number"},
        {"# nothing\n", "no frames"},
    };
    for (const auto& c : bad) {
        const std::string message = faultOf([&] { parsedInside(c.text); });
        EXPECT_NE(message.find(c.message), std::string::npos) << c.text << " gave: " << message;
    }
}

TEST(FrameList, ADrawingWithoutAListIsOneFrameAndAListMustFitTheDrawing) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "frame-list-test";
    // A failed ASSERT returns before the cleanup at the end, and a leftover .frames file would
    // break the no-list case.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string base = (folder / "sheet.tga").string();
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // read.
    std::ofstream(base + ".svg") << "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                    "width=\"40\" height=\"24\" viewBox=\"0 0 40 24\"></svg>\n";
    const FrameList whole = FrameList::readBesideSvg(base);
    ASSERT_EQ(whole.frames.size(), 1u);
    EXPECT_EQ(whole.frames[0], (SkinRecord{0, 0, 40, 24, 0, 0}));

    // Frame 1 ends at 20 + 21 = 41, one pixel past the width of 40.
    std::ofstream(base + ".frames") << "0 0 0 20 24 2 -1\n1 20 0 21 24\n";
    EXPECT_NE(faultOf([&] { FrameList::readBesideSvg(base); }).find("frame 1 (20, 0, 21 x 24)"),
              std::string::npos);
    // Now 20 + 20 = 40: touching the edge is allowed.
    std::ofstream(base + ".frames") << "0 0 0 20 24 2 -1\n1 20 0 20 24\n";
    EXPECT_EQ(FrameList::readBesideSvg(base).frames[0], (SkinRecord{0, 0, 20, 24, 2, -1}));

    // A viewBox alone does not give the size, even with a valid list present.
    std::ofstream(base + ".svg") << "<svg viewBox=\"0 0 40 24\"/>\n";
    EXPECT_NE(faultOf([&] { FrameList::readBesideSvg(base); }).find("sheet.tga.svg: no width and height"),
              std::string::npos);
    std::filesystem::remove_all(folder);
}

} // namespace
