#pragma once
#include "menus/GUItheme.h"

// The level editor's compact theme: one generic skin for every framed style, the tiny font.
class GUIthemeMinimal : public GUItheme {
  public:
    GUIthemeMinimal();
    void setStyle(GUIitem* item, int style) override;
};
