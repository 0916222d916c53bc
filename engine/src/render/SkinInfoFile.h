#pragma once
#include "render/SkinInfo.h"

#include <string>

// Where an image's frames come from: the archives carry the compiled block (the image's name followed
// by ".ini.preload"); loose files give the image's header and its ".ini" text, or one frame for an
// image without one.
class SkinInfoFile {
  public:
    static std::u16string iniName(const std::u16string& imageName) { return imageName + u".ini"; }
    static std::u16string preloadName(const std::u16string& imageName) {
        return iniName(imageName) + u".preload";
    }

    // The preload block from the archives; with loose files the information is built, and also written
    // as the preload file while archives are being built.
    static SkinInfo read(const std::u16string& imageName);
    // From the image's header and its ini file when it exists, else one frame covering the image.
    static SkinInfo build(const std::u16string& imageName);
    // Writes the block beside the image on the disk (created or replaced); fatal when that fails.
    static void writePreload(const std::u16string& imageName, const SkinInfo& info);
};
