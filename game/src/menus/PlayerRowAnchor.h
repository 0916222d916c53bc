#pragma once
#include "menus/NavigableItem.h"

// Gives key navigation one target per row of the players screen.
class PlayerRowAnchor : public NavigableItem {
  public:
    void getNavigationAnchor(V3& out, int index) override;
};
