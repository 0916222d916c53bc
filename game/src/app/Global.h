#pragma once
#include "records/GameConfiguration.h"
#include "records/ProfileManager.h"

#include <cstdint>
#include <memory>
#include <string>

class ContextManager;
class ContextSnowLayer;
class ContextTitlePicture;
class FontQuad;
class GUIthemeMinimal;
class GUIthemeStandard;
class RyxBase;

// The game's application object: the user's settings, high scores and profiles, the six fonts, the
// screen stack, the menus' background layers and every resource the loader creates. The settings and
// profiles are loaded when it is made and saved when it goes.
class Global {
  public:
    Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    virtual ~Global();
    // Pushes the game's first screens.
    virtual void pushFirstContexts() = 0;

    // Sorts the runtime classes, mounts the main archive, loads what the loader shows and pushes it.
    void initPreLoader();
    // The loader's last step: the shared layers and the first screens.
    void initPostLoader();
    // Applies the settings to the engine; -1 for both keeps the video mode.
    void applyConfiguration(int width, int height);
    // Gives the renderer's detail flag (the text shadows) the detail setting, and nothing else.
    void applyDetail() const;
    // Writes the profiles, the settings and the engine's configuration now.
    void saveUserData();

    GameConfiguration configuration;

  private:
    // Adds this run's play time to the settings and saves them once the profiles are saved.
    struct ConfigurationExit {
        GameConfiguration& configuration;
        ~ConfigurationExit() { configuration.exit(); }
    } configurationExit{configuration};

  public:
    ProfileManager profiles;
    // Owned by resourceHolder, like every resource.
    FontQuad* fontTiny = nullptr;
    FontQuad* fontSmall = nullptr;
    FontQuad* fontSmallOutline = nullptr;
    FontQuad* fontMedium = nullptr;
    FontQuad* fontMediumOutline = nullptr;
    FontQuad* fontLarge = nullptr;
    std::unique_ptr<ContextManager> contextManager;
    std::unique_ptr<ContextTitlePicture> titlePicture;
    std::unique_ptr<ContextSnowLayer> snowLayer;
    // The GUI items' themes, made once the fonts are loaded; the editor's widgets use the minimal one.
    std::unique_ptr<GUIthemeStandard> themeStandard;
    std::unique_ptr<GUIthemeMinimal> themeMinimal;
    std::unique_ptr<RyxBase> resourceHolder;
    // A web page a menu asked to open once the program has closed.
    std::u16string pendingUrl;
    // The row the high-score screen highlights; -1 for none.
    int32_t highlightedHighScore = -1;

  private:
    void printRecordSizes() const;
    void applyFramePeriod() const;
    void applyAudioQuality() const;
    void applyVolumes() const;
};

// Whether the last run left a crash log or a minidump, which the crash-report screen offers to send.
bool hasCrashReportFiles();

// The application object while it lives.
extern Global* global;
