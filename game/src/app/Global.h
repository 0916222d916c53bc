#pragma once
#include "records/GameConfiguration.h"
#include "records/ProfileManager.h"

#include <memory>
#include <string>

class ContextManager;
class RyxBase;

// The game's application object: the user's settings, high scores and profiles, the screen stack
// and the resources. The settings and profiles are loaded when it is made and saved when it goes.
class Global {
  public:
    Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    virtual ~Global();
    // Pushes the game's first screens.
    virtual void pushFirstContexts() = 0;

    // Sorts the runtime classes, selects the language, mounts the main archive and builds the
    // screen stack.
    void initPreLoader();
    // Applies the game's settings to the engine.
    void applyConfiguration();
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
    std::unique_ptr<RyxBase> resourceHolder;
    std::unique_ptr<ContextManager> contextManager;
    // A web page a menu asked to open once the program has closed.
    std::u16string pendingUrl;
    // The row the high-score screen highlights; -1 for none.
    int highlightedHighScore = -1;
};

// The application object while it lives.
extern Global* global;
