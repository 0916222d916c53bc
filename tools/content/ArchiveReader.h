#pragma once
#include "Bitmap.h"
#include "render/SkinInfo.h"

#include <cstdint>
#include <string>
#include <vector>

// One packed archive as the game reads it, for the tools that inspect built content. Needs the engine
// (`ryx`); damaged data is fatal through the engine's own checks.
class ArchiveReader {
  public:
    // Mounts the archive and makes it the current one.
    explicit ArchiveReader(const std::string& path);

    // Entry names in directory order.
    const std::vector<std::string>& names() const { return entryNames; }
    bool contains(const std::string& name) const;
    std::vector<uint8_t> read(const std::string& name) const;
    Bitmap image(const std::string& name) const;
    // The frames as a texture gets them: the entry's ".ini.preload" block.
    SkinInfo skins(const std::string& name) const;

    static bool isImageName(const std::string& name) {
        return name.ends_with(".tga") || name.ends_with(".jpg");
    }
    static bool isSoundName(const std::string& name) { return name.ends_with(".ogg"); }

    const std::string& path() const { return archivePath; }

  private:
    void makeCurrent() const;

    std::string archivePath;
    std::vector<std::string> entryNames;
};
