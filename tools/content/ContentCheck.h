#pragma once
#include "ContentManifest.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class ArchiveReader;

// Holds the built archives of a program folder to the content manifest: every listed file is there (images
// may be allowed to be missing while they are being drawn), textures have their frames and sizes that keep
// to the texture rules, sounds and music decode, font pages load and measure, and nothing unlisted was
// packed.
class ContentCheck {
  public:
    // Textures above this side are split, or with flag 2 halved (512 with flag 4).
    static constexpr int32_t TEXTURE_LIMIT = 256;
    static constexpr int32_t TEXTURE_LIMIT_WIDE = 512;
    static constexpr int32_t FLAG_HALVE = 2;
    static constexpr int32_t FLAG_WIDE = 4;
    static constexpr int32_t FONT_PAGE_FLAGS = 14;

    ContentCheck(const ContentManifest& manifest, std::string programFolder);
    ~ContentCheck();

    // Checks everything and prints a report; true when nothing is wrong.
    bool run(bool bAllowMissingImages);

    std::vector<std::string> problems;
    std::vector<std::string> missingImages;

  private:
    void checkEntry(const ContentManifest::Entry& entry, bool bAllowMissingImages);
    void checkImage(const ContentManifest::Entry& entry, const ArchiveReader& archive);
    void checkSound(const ContentManifest::Entry& entry, const ArchiveReader& archive);
    void checkFont(const ContentManifest::Entry& entry, const ArchiveReader& archive);
    void checkAllowances(const ContentManifest::Entry& entry, const ArchiveReader& archive);
    void checkUnlisted(const ArchiveReader& archive);
    void checkSize(const ContentManifest::Entry& entry, const std::string& file, int32_t flags, int32_t width,
                   int32_t height);
    void problem(const ContentManifest::Entry& entry, const std::string& text);
    const ArchiveReader* archive(const std::string& name);

    const ContentManifest& manifest;
    std::string folder;
    std::map<std::string, std::unique_ptr<ArchiveReader>> archives;
    std::map<std::string, int32_t> frameCounts;
};
