#pragma once
#include "core/Context.h"
#include "object/RyxBase.h"

#include <cstdint>
#include <optional>

class MenuItemLink;
class NavigableItem;

// The base of every menu screen: a layout grid over the 800 by 480 view, the navigable items, and key
// navigation (arrows, Return and the first two joysticks move the pointer onto the best item and tap
// it), with the pointer remembered while the menu is covered.
class ContextMenu : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int NAVIGATION_POINTER = 1;
    static constexpr int NAVIGATION_KEYS = 2;
    enum Direction { UP, DOWN, LEFT, RIGHT, NEAREST };
    static constexpr int CAPTION_LEFT = 4;
    static constexpr int CAPTION_RIGHT = 6;

    // Shared by every menu.
    static int navigationMode;
    static int navigationModeChangeFrame;
    // Where captioned items put their captions, and the sign of x for side-by-side elements: both
    // follow the reading direction of the language of the last menu built.
    static int captionAlignment;
    static float horizontalSign;

    ContextMenu();
    // Appends the item as a child and registers it for navigation with the navigation owner.
    MenuItemLink* addItem(NavigableItem* item);
    // Registers the item for navigation without adopting it.
    MenuItemLink* registerItem(NavigableItem* item);
    static void setMenuNavigationMode(int mode);
    // The anchor that scores best from `from` in the direction, or `from` when none scores.
    V3 findNearestItem(V3 from, int direction);
    // A point of this menu's camera space in pointer coordinates.
    V3 toPointerCoordinates(const V3& point) const;

    void onInputModeChange() override;
    void onActivate(bool bFirst) override;
    void onDeactivate(bool bFinal) override;
    void tickContents(double time, double dt) override;
    void renderContents() override;

    int32_t rowHeight = 50;
    int32_t marginY = 40;
    int32_t marginX = 40;
    int32_t cornerX;
    int32_t cornerY;
    bool navigationEnabled = true;
    ContextMenu* navigationOwner = nullptr;
    RyxBase navigationItems;
    V3 savedPointer;
    bool activationPressed = false;

  private:
    // The anchor that scores best, over the enabled items only when that is set; none when none scores.
    std::optional<V3> findNearestAnchor(V3 from, int direction, bool bEnabledOnly);
    // Where key navigation starts: the enabled item nearest `from`, else any item nearest it.
    V3 findLandingItem(V3 from);
    void navigateWithKeys();
    void drawAnchors();
};

// The score of an anchor `to` seen from `from` in a direction; only positive scores are candidates.
float navigationScore(const V3& from, const V3& to, int direction);
