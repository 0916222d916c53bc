#pragma once
#include "object/RootObject.h"

class GameController;

// The root of a level's replicated tree (UID 1): it holds the level controller, a list for
// per-player information and the overlay panel shown over the level. Only its data and persisted
// form are here; the level flow (start, overlays, the pause request) comes with the level runner.
class MyRootObject : public RootObject {
    RYX_DECLARE_CLASS()

  public:
    // RootObject's properties, then "gameController", "playerInfoList" and "contextOverlay".
    void addPropertiesTo(PropertyContainer* list) override;

    RyxBase* playerInfoList = nullptr;
    GameController* gameController = nullptr;
    // The overlay shown (an Overlay), or null.
    RyxBase* contextOverlay = nullptr;
};
