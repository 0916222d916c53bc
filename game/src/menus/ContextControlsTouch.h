#pragma once
#include "menus/ContextMenu.h"

// The touchscreen screen: which side the on-screen movement arrows take.
class ContextControlsTouch : public ContextMenu {
  public:
    ContextControlsTouch();
};
