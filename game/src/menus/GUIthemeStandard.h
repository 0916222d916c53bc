#pragma once
#include "menus/GUItheme.h"

// The full desktop-like theme: a skin per style, the small font.
class GUIthemeStandard : public GUItheme {
  public:
    GUIthemeStandard();
    void setStyle(GUIitem* item, int style) override;
};
