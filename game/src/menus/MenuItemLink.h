#pragma once
#include "object/ObjectLink.h"
#include "object/RyxBase.h"

class NavigableItem;

// A menu's weak hold on one of its navigable items: when the item dies the link goes dead, and the
// next walk over the menu's list removes it.
class MenuItemLink : public RyxBase {
  public:
    explicit MenuItemLink(NavigableItem* item);
    // Null once the item is gone.
    NavigableItem* item() const;

    ObjectLink itemLink{this};
};
