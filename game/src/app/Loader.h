#pragma once
#include "core/Context.h"

#include <string>

class LoaderProgressItem;
struct LoadListEntry;
class Texture;

// Registers a resource under its name; the application's resource holder owns it.
void registerResource(const std::u16string& name, RyxBase* resource);
// As registerResource, and every frame of the texture under "%s:%d" (name, frame).
void registerTexture(const std::u16string& name, Texture* texture);

// The first screen: creates every resource of the game in numbered steps, a few per frame behind a
// progress bar; on the way it applies the settings, starts the menu music and settles the language,
// and its last step lets the application push the first screens over it.
class Loader : public Context {
  public:
    static constexpr double SLICE_SECONDS = 0.25;

    Loader();
    void tickContents(double time, double dt) override;
    // In counting mode the number of steps; otherwise runs the next step and returns its number.
    int loadStuff(bool countOnly);
    // Loads one font's glyph pages, extra pages and code-point table from the code page's archive;
    // with touchOnly they are only opened (to record them while archives are built).
    void fontRes(bool touchOnly, const std::u16string& resName, const std::u16string& folder,
                 const std::u16string& fontName, const std::u16string& codePage);
    // Creates the resource of one file of the load list and registers it.
    static void loadListEntry(const LoadListEntry& entry);

    LoaderProgressItem* progressBar;
    int stepCount = 0;
    bool bYield = true;
    int currentStep = 0;

  private:
    void runStep(int step);
    void applySettings();
    void loadLanguageFlags(const LoadListEntry& entry);
    void recordLevelFiles();
    void settleLanguage();
    void checkLanguageArchives();
    void createFont(int index);
    void finish();
    void loadFontPages(bool touchOnly, const std::u16string& resName, const std::u16string& folder,
                       const std::u16string& fontName, const std::u16string& codePage, bool bExtra);
    void loadCodePointTable(bool touchOnly, const std::u16string& folder, const std::u16string& codePage);
};
