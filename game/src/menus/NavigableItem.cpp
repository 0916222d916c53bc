/*
 * Converts points through the item's own context and defines the marker for a missing anchor.
 */
#include "menus/NavigableItem.h"

#include "core/Context.h"

// Negative coordinates lie outside the view, so no anchor within it can equal this value.
const V3 NavigableItem::NO_ANCHOR{-1.0f, -1.0f, -1.0f};

V3 NavigableItem::toPointerCoordinates(const V3& point) {
    return findContext()->worldToScreen(point.x, point.y, point.z);
}
