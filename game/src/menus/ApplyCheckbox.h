#pragma once
#include "menus/Checkbox.h"

// A check box whose change applies the settings at once (muting is heard immediately); it neither
// reports a click nor plays the click sound.
class ApplyCheckbox : public Checkbox {
  public:
    using Checkbox::Checkbox;

    void onClick() override;
};
