/*
 * Lets keys and joysticks work a menu by steering the pointer. Each tick navigateWithKeys reads
 * the key edges, scores the anchors of the registered items, puts the pointer on the best one and
 * simulates a tap when an activation key is released. The navigation mode is static, so it carries
 * over from one menu to the next. Activation and deactivation restore and save the pointer around
 * the time a menu is covered. Anchors and scores are in pointer coordinates, where y grows upward.
 */
#include "menus/ContextMenu.h"

#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "menus/MenuItemLink.h"
#include "menus/NavigableItem.h"
#include "object/ChildIterator.h"
#include "render/RectF.h"
#include "render/RyxGraphics.h"

#include <array>
#include <cmath>
#include <optional>

namespace {

BasicLink* createContextMenu() {
    return new ContextMenu;
}

constexpr float MENU_VIEW_WIDTH = RyxGraphics::FOV_WIDTH;
constexpr float MENU_VIEW_HEIGHT = RyxGraphics::FOV_HEIGHT;
constexpr float MIN_TARGET_DISTANCE = 4.0f;
constexpr float SCORE_SCALE = 256.0f;
// More than 2 units of mouse movement in a frame goes back to pointer navigation.
constexpr float MOUSE_MOVE_SQUARED = 4.0f;
constexpr float ANCHOR_MARK_HALF_SIZE = 5.0f;
constexpr uint32_t ANCHOR_MARK_COLOUR = 0xFF000000u;
constexpr uint32_t ANCHOR_MARK_FLASH_COLOUR = 0xFFFF00FFu;
constexpr double ANCHOR_MARK_FLASHES_PER_SECOND = 5.0;

// Per direction: the keyboard arrow and the pads of the first two joysticks.
constexpr std::array<std::array<int, 3>, 4> DIRECTION_CODES = {{
    {200, 256, 304},
    {208, 257, 305},
    {203, 258, 306},
    {205, 259, 307},
}};
// Return and the first button of the first two joysticks.
constexpr std::array<int, 3> ACTIVATION_CODES = {28, 272, 320};
// The second button of the first two joysticks works as Back.
constexpr std::array<int, 2> BACK_CODES = {273, 321};

const std::array<V3, 4> DIRECTION_VECTORS = {V3(0, 1, 0), V3(0, -1, 0), V3(-1, 0, 0), V3(1, 0, 0)};

bool isAnyHit(const RyxInput& input, std::span<const int> codes) {
    for (int code : codes) {
        if (input.isKeyHit(code)) {
            return true;
        }
    }
    return false;
}

bool isReleased(const RyxInput& input, int code) {
    // A release is an edge: down in the previous state and up in the current one, so it is
    // reported for one state change only.
    return (input.keys[code] & RyxInput::DOWN_BIT) == 0 &&
           (input.previousKeys[code] & RyxInput::DOWN_BIT) != 0;
}

bool isAnyReleased(const RyxInput& input) {
    for (int code : ACTIVATION_CODES) {
        if (isReleased(input, code)) {
            return true;
        }
    }
    return false;
}

bool isOnView(const V3& anchor) {
    // The y bounds mirror the x bounds: x = 0 is on view and x = 800 is not, while y = 480 is on
    // view and y = 0 is not.
    return anchor.x >= 0 && anchor.x < MENU_VIEW_WIDTH && anchor.y > 0 && anchor.y <= MENU_VIEW_HEIGHT;
}

bool isNoAnchor(const V3& anchor) {
    return anchor.x == NavigableItem::NO_ANCHOR.x && anchor.y == NavigableItem::NO_ANCHOR.y &&
           anchor.z == NavigableItem::NO_ANCHOR.z;
}

} // namespace

RuntimeClass ContextMenu::classRecord(0x4229753au, &Context::classRecord, createContextMenu);

int ContextMenu::navigationMode = NAVIGATION_POINTER;
int ContextMenu::navigationModeChangeFrame = -1;
int ContextMenu::captionAlignment = CAPTION_LEFT;
float ContextMenu::horizontalSign = 1.0f;

float navigationScore(const V3& from, const V3& to, int direction) {
    const V3 d = to - from;
    const float length = d.length();
    if (direction == ContextMenu::NEAREST) {
        // The floor of 1 avoids dividing by zero when the pointer is exactly on the anchor.
        return SCORE_SCALE / std::max(length, 1.0f);
    }
    // Rejects the anchor the pointer already rests on, so that an arrow moves on to another one.
    // It also keeps the division below away from zero.
    if (length < MIN_TARGET_DISTANCE) {
        return -1.0f;
    }
    const V3& unit = DIRECTION_VECTORS[static_cast<size_t>(direction)];
    // This is the cosine of the angle off the direction, divided by the distance. Going right, an
    // anchor at (100, 0) scores 2.56, one at (100, 100) scores 1.28, and one straight above scores
    // 0 and is no candidate.
    return SCORE_SCALE * (d.x * unit.x + d.y * unit.y + d.z * unit.z) / length / length;
}

// With the default grid cornerX is 400 + 25 - 40 = 385 and cornerY is 240 - 40 = 200. The
// initialisers read rowHeight, marginX and marginY, which must stay declared before the corners in
// the class.
ContextMenu::ContextMenu()
    : cornerX(static_cast<int32_t>(MENU_VIEW_WIDTH) / 2 + rowHeight / 2 - marginX),
      cornerY(static_cast<int32_t>(MENU_VIEW_HEIGHT) / 2 - marginY) {
    savedPointer = toPointerCoordinates(V3(0.0f, MENU_VIEW_HEIGHT / 2, 0.0f));
    const bool bRightToLeft = ryx->pLanguage && ryx->pLanguage->bRightToLeft;
    captionAlignment = bRightToLeft ? CAPTION_RIGHT : CAPTION_LEFT;
    horizontalSign = bRightToLeft ? -1.0f : 1.0f;
}

MenuItemLink* ContextMenu::addItem(NavigableItem* item) {
    addChild(item);
    // The item is a child of this menu, but its link goes to the navigation owner if there is one.
    // navigationOwner must therefore be set before items are added.
    return (navigationOwner ? navigationOwner : this)->registerItem(item);
}

MenuItemLink* ContextMenu::registerItem(NavigableItem* item) {
    auto* link = new MenuItemLink(item);
    navigationItems.addChild(link);
    return link;
}

void ContextMenu::setMenuNavigationMode(int mode) {
    // Leaving early keeps the old frame stamp. Renewing it on every arrow key would make
    // tickContents hold back the keys again after each step.
    if (mode == navigationMode) {
        return;
    }
    RYX_LOG(u"Setting menu navigation mode to %d", mode);
    navigationMode = mode;
    navigationModeChangeFrame = ryx->frameCounter;
}

V3 ContextMenu::toPointerCoordinates(const V3& point) const {
    return worldToScreen(point.x, point.y, point.z);
}

V3 ContextMenu::findNearestItem(V3 from, int direction) {
    return findNearestAnchor(from, direction, false).value_or(from);
}

V3 ContextMenu::findLandingItem(V3 from) {
    // value_or evaluates its argument first, so the search over all items runs even when an
    // enabled item was found; the enabled one still wins.
    return findNearestAnchor(from, NEAREST, true).value_or(findNearestItem(from, NEAREST));
}

std::optional<V3> ContextMenu::findNearestAnchor(V3 from, int direction, bool bEnabledOnly) {
    std::optional<V3> best;
    float bestScore = 0;
    for (ChildIterator it(&navigationItems, ChildIterator::DESTROY_PENDING); !it.bDone; it.next()) {
        auto* link = static_cast<MenuItemLink*>(it.current);
        NavigableItem* item = link->item();
        if (!item) {
            // The item is gone but its link is still listed. Marking the link goes with the
            // DESTROY_PENDING walk; the walks that pass 0 merely skip such links.
            link->bPendingDelete = true;
            continue;
        }
        if (item->bHidden || (bEnabledOnly && !item->isEnabled())) {
            continue;
        }
        V3 anchor;
        // The comma fetches the anchor before testing it. An item may offer several anchors and
        // must end them with NO_ANCHOR, or this loop does not stop.
        for (int index = 0; item->getNavigationAnchor(anchor, index), !isNoAnchor(anchor); ++index) {
            const float score = navigationScore(from, anchor, direction);
            // The strict comparison keeps the first of equal anchors, so registration order breaks
            // ties.
            if (isOnView(anchor) && score > 0 && (!best || score > bestScore)) {
                best = anchor;
                bestScore = score;
            }
        }
    }
    return best;
}

void ContextMenu::tickContents(double time, double dt) {
    Context::tickContents(time, dt);
    // Keys are left alone in the frame of a mode change and in the next: after a change in frame
    // 10 they are read again from frame 12.
    if (navigationEnabled && navigationModeChangeFrame < ryx->frameCounter - 1) {
        navigateWithKeys();
    }
    const V3& moved = ryx->pRyxInput->pointerDelta;
    // Small jitter does not end key navigation: a move of (1, 1) squares to 2 and is ignored,
    // while (2, 1) gives 5 and switches.
    if (navigationMode == NAVIGATION_KEYS &&
        moved.x * moved.x + moved.y * moved.y + moved.z * moved.z > MOUSE_MOVE_SQUARED) {
        setMenuNavigationMode(NAVIGATION_POINTER);
    }
}

void ContextMenu::navigateWithKeys() {
    RyxInput& input = *ryx->pRyxInput;
    // A menu that asks before closing, or that Escape does not close, is not closed by the Back
    // button either.
    if (bEscapeFinishes && !bConfirmEscape && isAnyHit(input, BACK_CODES)) {
        bFinished = true;
    }
    if (isAnyHit(input, ACTIVATION_CODES)) {
        activationPressed = true;
    }
    const bool bReleased = isAnyReleased(input);
    const V3 from = input.pointer;
    V3 target = from;
    bool bMoved = false;
    // Each direction is searched from the same starting point, so with several hit in one frame
    // the last in enum order wins, for example RIGHT over UP.
    for (int direction = UP; direction <= RIGHT; ++direction) {
        if (isAnyHit(input, DIRECTION_CODES[static_cast<size_t>(direction)])) {
            target = findNearestItem(from, direction);
            bMoved = true;
        }
    }
    if (!bMoved && !bReleased) {
        return;
    }
    setMenuNavigationMode(NAVIGATION_KEYS);
    input.setInputMode(RyxInput::INPUT_MODE_MOUSE);
    // The pointer must be in place before the tap, so that an arrow and a release in the same
    // frame tap the new target.
    input.setMousePosition(target.x, target.y, target.z);
    // onActivate clears activationPressed, so a key pressed on another screen and released here
    // does not tap anything in this menu.
    if (bReleased && activationPressed) {
        input.simulateTap();
    }
}

void ContextMenu::onInputModeChange() {
    if (ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH) {
        // Only touch resets the mode. Mouse mode must not, because navigateWithKeys asks for it
        // while staying in key navigation.
        setMenuNavigationMode(NAVIGATION_POINTER);
    }
}

void ContextMenu::onActivate(bool /*bFirst*/) {
    activationPressed = false;
    RyxInput& input = *ryx->pRyxInput;
    if (navigationMode == NAVIGATION_POINTER) {
        // Touch leaves no resting pointer, so it is parked at the top middle of the view. With a
        // real mouse the pointer stays where the player has it.
        if (input.inputMode == RyxInput::INPUT_MODE_TOUCH) {
            const V3 parked = toPointerCoordinates(V3(0.0f, MENU_VIEW_HEIGHT / 2, 0.0f));
            input.setMousePosition(parked.x, parked.y, parked.z);
        }
        return;
    }
    input.setMousePosition(savedPointer.x, savedPointer.y, savedPointer.z);
    // Brings mousePosition up to date with the restored pointer; the search below starts from it.
    updateMousePosition();
    const V3 nearest = findLandingItem(toPointerCoordinates(mousePosition));
    input.setInputMode(RyxInput::INPUT_MODE_MOUSE);
    input.setMousePosition(nearest.x, nearest.y, nearest.z);
}

// The pointer belongs to the screen on top now: nothing here stays highlighted under it.
void ContextMenu::onDeactivate(bool /*bFinal*/) {
    // mousePosition is in this menu's camera space, so it is converted to the coordinates
    // onActivate hands back to the input.
    savedPointer = toPointerCoordinates(mousePosition);
    for (ChildIterator it(&navigationItems, 0); !it.bDone; it.next()) {
        if (NavigableItem* item = static_cast<MenuItemLink*>(it.current)->item()) {
            item->dropHover();
        }
    }
}

void ContextMenu::renderContents() {
    Context::renderContents();
    if (!ryx->bDebugLocked) {
        drawAnchors();
    }
}

void ContextMenu::drawAnchors() {
    // Five half-periods a second: the marks are black at 0.1 s, magenta at 0.3 s and black again
    // at 0.5 s.
    const bool bFlash = navigationMode == NAVIGATION_KEYS &&
                        static_cast<int64_t>(time * ANCHOR_MARK_FLASHES_PER_SECOND) % 2 == 1;
    const uint32_t colour = bFlash ? ANCHOR_MARK_FLASH_COLOUR : ANCHOR_MARK_COLOUR;
    for (ChildIterator it(&navigationItems, 0); !it.bDone; it.next()) {
        NavigableItem* item = static_cast<MenuItemLink*>(it.current)->item();
        if (!item) {
            continue;
        }
        V3 anchor;
        for (int index = 0; item->getNavigationAnchor(anchor, index), !isNoAnchor(anchor); ++index) {
            // Anchors are in pointer coordinates and have to be converted back to camera space for
            // drawing.
            const V3 centre = screenToWorld(anchor.x, anchor.y, anchor.z);
            RectF{centre.x - ANCHOR_MARK_HALF_SIZE, centre.y + ANCHOR_MARK_HALF_SIZE,
                  centre.x + ANCHOR_MARK_HALF_SIZE, centre.y - ANCHOR_MARK_HALF_SIZE}
                .drawRectOutline(colour);
        }
    }
}
