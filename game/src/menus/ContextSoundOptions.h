#pragma once
#include "menus/ContextMenu.h"

// The sound page: audio quality, the two volumes, in-game music and muting. Volumes and muting are
// applied as they change; leaving the page applies the rest.
class ContextSoundOptions : public ContextMenu {
  public:
    static constexpr float VALUE_COLUMN_X = 64.0f;
    static constexpr float CHECKBOX_COLUMN_X = -39.0f;

    ContextSoundOptions();

    void onDeactivate(bool bFinal) override;
};
