#pragma once
#include "object/RootObject.h"

#include <string>

class GameController;
class Overlay;

// The root of a level's replicated tree (UID 1): it holds the level controller, a list for
// per-player information and the overlay panel shown over the level. While an overlay is shown only
// the overlay (and the player list) ticks, so the level stands still behind it; the authority opens
// the pause menu on Escape, Pause or a tap on the HUD's pause icon.
class MyRootObject : public RootObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int KEY_ESCAPE = 1;
    static constexpr int KEY_PAUSE = 197;
    static constexpr float PAUSE_ICON_RADIUS = 35.0f;

    // The registered overlay is left to the role, which deletes what it registered.
    ~MyRootObject() override;

    // RootObject's properties, then "gameController", "playerInfoList" and "contextOverlay".
    void addPropertiesTo(PropertyContainer* list) override;

    // An empty level: the player list and a constructed level controller.
    void start() override;
    void tick(double time, double dt) override;
    void render() override;

    // Replicated: the overlay becomes the shown one (a shown one is closed first).
    void showOverlay(Overlay* overlay);
    // A null or non-Overlay target (from a peer) is logged and ignored.
    void local_showOverlay(RyxBase* overlay);
    // Closes the shown overlay; none shown is logged and ignored.
    void local_closeOverlay();
    // Not used by this game: a message from a peer is logged and ignored.
    void local_addSystemMessage(const std::u16string& text, bool flag);

    RyxBase* playerInfoList = nullptr;
    GameController* gameController = nullptr;
    // The overlay shown, or null.
    Overlay* contextOverlay = nullptr;

  private:
    void tickOverlay(double time, double dt);
    void closeShownOverlay();
    // Escape, Pause or a pressed contact on the visible pause icon.
    bool isPauseWanted() const;
    void openPauseMenu();
};
