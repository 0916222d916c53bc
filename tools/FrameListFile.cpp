/*
 * Reads the frame rectangles of a sprite sheet from a text list and checks them against the size
 * stated in the sheet's SVG. The SVG is read first because its width and height bound each
 * rectangle and also supply the single frame used when there is no list. Parsing stops at the
 * first bad line, and the message gains the line number and then the file name on its way up to
 * the caller.
 */
#include "FrameListFile.h"

#include <fstream>
#include <regex>
#include <sstream>

namespace {

// Leaves the text untouched when the file cannot be opened. Binary mode keeps carriage returns,
// which the list parser treats as white space.
bool readFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

std::string withoutComment(const std::string& line) {
    const std::size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

bool parseFrameLine(const std::string& fields, int expectedIndex, FrameRect& frame, std::string& why) {
    std::istringstream in(fields);
    int index = -1;
    if (!(in >> index >> frame.left >> frame.top >> frame.width >> frame.height)) {
        why = "expected index left top width height";
        return false;
    }
    if (index != expectedIndex) {
        why = "index " + std::to_string(index) + " where " + std::to_string(expectedIndex) + " belongs";
        return false;
    }
    // The adjustment is optional, so a failed first read is no error yet, but an x without a y is.
    if (in >> frame.adjustX) {
        if (!(in >> frame.adjustY)) {
            why = "an origin adjustment needs both x and y";
            return false;
        }
    }
    // A failed number read blocks further reads until cleared. Clearing lets leftovers show up: "0
    // 0 0 8 8 wide" is refused for "wide", while a line that simply ended has nothing left to
    // read.
    in.clear();
    std::string rest;
    if (in >> rest) {
        why = "unexpected \"" + rest + "\"";
        return false;
    }
    return true;
}

// Subtracting from the sheet size, after left and top are known not to be negative, avoids the
// overflow that left + width could cause. On a sheet 64 wide, a frame at 48 may be 16 wide but not
// 17.
bool insideSheet(const FrameRect& frame, int sheetWidth, int sheetHeight) {
    return frame.left >= 0 && frame.top >= 0 && frame.width > 0 && frame.height > 0 &&
           frame.width <= sheetWidth - frame.left && frame.height <= sheetHeight - frame.top;
}

} // namespace

bool parseFrameList(const std::string& text, int sheetWidth, int sheetHeight, std::vector<FrameRect>& frames,
                    std::string& error) {
    frames.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        const std::string fields = withoutComment(line);
        if (fields.find_first_not_of(" \t\r") == std::string::npos) {
            continue;
        }
        FrameRect frame;
        std::string why;
        // The number of frames accepted so far is the index this line must carry. Blank and
        // comment lines advance the line number but not the index.
        if (!parseFrameLine(fields, static_cast<int>(frames.size()), frame, why)) {
            error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        if (!insideSheet(frame, sheetWidth, sheetHeight)) {
            error = "line " + std::to_string(lineNumber) + ": frame outside the " +
                    std::to_string(sheetWidth) + "x" + std::to_string(sheetHeight) + " sheet";
            return false;
        }
        frames.push_back(frame);
    }
    if (frames.empty()) {
        error = "no frames";
        return false;
    }
    return true;
}

bool readSvgSize(const std::string& svg, int& width, int& height) {
    // Width must precede height in the tag, and both must be bare digits, so "100px" does not
    // match. Six digits at most keep std::stoi within range.
    static const std::regex root(R"re(<svg\b[^>]*?\bwidth="(\d{1,6})"[^>]*?\bheight="(\d{1,6})")re");
    std::smatch match;
    if (!std::regex_search(svg, match, root)) {
        return false;
    }
    width = std::stoi(match[1]);
    height = std::stoi(match[2]);
    return width > 0 && height > 0;
}

bool loadFrameList(const std::string& base, std::vector<FrameRect>& frames, std::string& error) {
    std::string svg;
    if (!readFile(base + ".svg", svg)) {
        error = base + ".svg: cannot be read";
        return false;
    }
    int width = 0;
    int height = 0;
    if (!readSvgSize(svg, width, height)) {
        error = base + ".svg: no width and height";
        return false;
    }
    std::string list;
    if (!readFile(base + ".frames", list)) {
        frames.assign(1, FrameRect{0, 0, width, height, 0.0f, 0.0f});
        return true;
    }
    if (!parseFrameList(list, width, height, frames, error)) {
        error = base + ".frames: " + error;
        return false;
    }
    return true;
}
