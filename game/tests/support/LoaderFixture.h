#pragma once
#include "app/LoadList.h"

#include <cstdint>
#include <string>

// A program folder holding the game's archives with one tiny valid file for every file the loader
// reads: solid-colour images with their skin information (the flake and the pointer clear), short
// silent Ogg Vorbis files, and font pages. Made once per test program.
class LoaderFixture {
  public:
    // The colours of the pictures the start-up screens show.
    static constexpr uint32_t SHARP_PICTURE_COLOUR = 0xFFC82828u;
    static constexpr uint32_t BLURRED_PICTURE_COLOUR = 0xFF2828C8u;

    // The folder, ending in "/".
    static const std::string& folder();
    // The archive's file in the folder.
    static std::string archive(LoadArchive archive);
    // The loose files: one folder per archive, or with bOneTree all in one tree as the archives are
    // built from.
    static void writeLoose(const std::string& folder, bool bOneTree);
    // Writes the archives of the entries into the folder, without the one file named by `left out`.
    static void write(const std::string& targetFolder, const std::u16string& leftOut = u"");
    // The solid colour of the named entry's image.
    static uint32_t colourOf(const std::u16string& name);
};
