#pragma once
#include "actors/Trigger.h"

// A hidden place: the first time Santa enters it the level counts a found secret worth 5000 points
// and says so on the HUD. Counted among the level's secrets through secretList.
class SecretArea : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int32_t POINTS = 5000;
    static constexpr float MESSAGE_TIME = 2.0f;

    // The editor icon "editor_icons:3".
    SecretArea();

    // ZynObject's, then secretList as the level list.
    void netPostReplicate() override;
    // Once per run: the sound, the message, the count and the points.
    void onTriggerEnter() override;

    bool bFound = false;
};
