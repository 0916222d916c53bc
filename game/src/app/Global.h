#pragma once
#include <memory>
#include <string>

class ContextManager;
class RyxBase;

// The game's application object: the screen stack, the resources and the user's data. For now it
// holds the screen stack and what the program entry and the engine read of it.
class Global {
public:
    Global();
    Global(const Global&) = delete;
    Global& operator=(const Global&) = delete;
    virtual ~Global();
    // Pushes the game's first screens.
    virtual void pushFirstContexts() = 0;

    // Sorts the runtime classes, mounts the main archive and builds the screen stack.
    void initPreLoader();
    // Applies the game's settings to the engine.
    void applyConfiguration();
    // Writes the user's data and the engine's configuration now.
    void saveUserData();

    std::unique_ptr<RyxBase> resourceHolder;
    std::unique_ptr<ContextManager> contextManager;
    // A web page a menu asked to open once the program has closed.
    std::u16string pendingUrl;
};

// The application object while it lives.
extern Global* global;
