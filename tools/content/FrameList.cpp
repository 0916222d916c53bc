/*
 * The frame text is read line by line into SkinRecords, whose position in the list is their frame
 * number. readFile only supplies the text to parse, which checks syntax and numbering but knows no
 * image size. That check is left to checkInside, which a caller runs once the sheet's dimensions
 * are known. toIni writes the same list out again as numbered sections.
 */
#include "FrameList.h"

#include "ContentError.h"

#include <fstream>
#include <sstream>

namespace {

std::string withoutComment(const std::string& line) {
    const size_t hash = line.find('#');
    return hash == std::string::npos ? line : line.substr(0, hash);
}

} // namespace

FrameList FrameList::parse(const std::string& text, const std::string& fileName) {
    FrameList list;
    std::istringstream lines(text);
    std::string line;
    for (int lineNumber = 1; std::getline(lines, line); ++lineNumber) {
        std::istringstream fields(withoutComment(line));
        std::vector<long long> numbers;
        std::string field;
        while (fields >> field) {
            size_t used = 0;
            long long value = 0;
            try {
                value = std::stoll(field, &used);
            } catch (const std::exception&) {
                used = 0;
            }
            // The whole field must be a number, so "12a" fails. The range also guarantees that the
            // casts to int32_t below lose nothing.
            if (used != field.size() || value < -65536 || value > 65536) {
                throw ContentError(fileName + ":" + std::to_string(lineNumber) + ": '" + field +
                                   "' is not a number");
            }
            numbers.push_back(value);
        }
        // Blank and comment-only lines end here, before the count check would reject them for
        // having no numbers.
        if (numbers.empty()) {
            continue;
        }
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        if (numbers.size() != 5 && numbers.size() != 7) {
            throw ContentError(where +
                               "expected index left top width height [origin_adjust_x origin_adjust_y]");
        }
        // The index must equal the number of frames read so far: after frames 0 and 1 only 2 is
        // accepted. This rules out gaps, duplicates and reordered lines, so the list position can
        // stand for the index.
        if (numbers[0] != static_cast<long long>(list.frames.size())) {
            throw ContentError(where + "frame " + std::to_string(list.frames.size()) + " expected here");
        }
        SkinRecord record;
        record.left = int32_t(numbers[1]);
        record.top = int32_t(numbers[2]);
        record.width = int32_t(numbers[3]);
        record.height = int32_t(numbers[4]);
        // A line of five numbers leaves both adjustments at the record's own defaults.
        if (numbers.size() == 7) {
            record.originAdjustX = int32_t(numbers[5]);
            record.originAdjustY = int32_t(numbers[6]);
        }
        list.frames.push_back(record);
    }
    if (list.frames.empty()) {
        throw ContentError(fileName + ": no frames");
    }
    return list;
}

FrameList FrameList::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw ContentError(path + ": cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

// Right and bottom edges are exclusive: left 10 with width 20 fits an image 30 pixels wide, while
// left 11 does not. The first frame that fails ends the check.
void FrameList::checkInside(int32_t imageWidth, int32_t imageHeight, const std::string& fileName) const {
    for (size_t i = 0; i < frames.size(); ++i) {
        const SkinRecord& f = frames[i];
        if (f.width <= 0 || f.height <= 0 || f.left < 0 || f.top < 0 || f.left + f.width > imageWidth ||
            f.top + f.height > imageHeight) {
            throw ContentError(fileName + ": frame " + std::to_string(i) + " (" + std::to_string(f.left) +
                               ", " + std::to_string(f.top) + ", " + std::to_string(f.width) + " x " +
                               std::to_string(f.height) + ") is empty or leaves the image of " +
                               std::to_string(imageWidth) + " x " + std::to_string(imageHeight));
        }
    }
}

std::string FrameList::toIni() const {
    std::ostringstream ini;
    for (size_t i = 0; i < frames.size(); ++i) {
        const SkinRecord& f = frames[i];
        ini << "[Skin " << i << "]\n"
            << "left=" << f.left << "\ntop=" << f.top << "\nwidth=" << f.width << "\nheight=" << f.height
            << "\n";
        // Both adjustments are written as soon as one of them is not 0, so 0 and -3 give two
        // lines, and 0 and 0 give none.
        if (f.originAdjustX != 0 || f.originAdjustY != 0) {
            ini << "origin_adjust_x=" << f.originAdjustX << "\norigin_adjust_y=" << f.originAdjustY << "\n";
        }
        ini << "\n";
    }
    return ini.str();
}
