/*
 * Hands the item to an ObjectLink and casts that link's target back to a NavigableItem when asked.
 */
#include "menus/MenuItemLink.h"

#include "menus/NavigableItem.h"

MenuItemLink::MenuItemLink(NavigableItem* item) {
    itemLink.link(item);
}

NavigableItem* MenuItemLink::item() const {
    return static_cast<NavigableItem*>(itemLink.target);
}
