#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The list of every file the game loads from its archives (content/manifest.txt), with the rules its
// content must keep. One file a line: ARCHIVE FILE KIND [RULES]  # what uses it
class ContentManifest {
  public:
    enum class Kind { Image, ImageData, Sound, Stream, Font, Level, Allowances };

    struct Entry {
        std::string archive;
        std::string file;
        Kind kind = Kind::Image;
        // Frame count bounds (images) or the exact cell count (fonts, in minFrames and maxFrames).
        int32_t minFrames = 1;
        int32_t maxFrames = INT32_MAX;
        // An image whose frame count must equal this one's; empty for none.
        std::string sameFramesAs;
        int32_t flags = 0;
        // The symbol of a font's first cell.
        int32_t firstSymbol = 0;
        // Exact size; 0 for any.
        int32_t width = 0;
        int32_t height = 0;
        int line = 0;
    };

    // Throws ContentError naming the file and line of a fault.
    static ContentManifest parse(const std::string& text, const std::string& fileName);
    static ContentManifest readFile(const std::string& path);

    const Entry* find(const std::string& archive, const std::string& file) const;

    std::vector<Entry> entries;
};
