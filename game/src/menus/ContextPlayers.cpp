/*
 * Shows the named profiles as text rows over the screen beneath, with three buttons below them.
 * The rows are not child items: usedSlots() is read from the profile manager for both drawing and
 * press tests, and rowY() gives both the same geometry. A row number means something only as an
 * index into that list. Each tick sets the button states, lets the base menu work the buttons,
 * then acts on a click and at last on a press on a row.
 */
#include "menus/ContextPlayers.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/CurrentLanguage.h"
#include "language/StringIds.h"
#include "menus/ContextTypewriter.h"
#include "menus/MenuButton.h"
#include "menus/MenuCloseButton.h"
#include "menus/MenuTextPanel.h"
#include "menus/PlayerRowAnchor.h"
#include "text/TextLabel.h"

namespace {

constexpr float PLAYERS_PANEL_WIDTH = 640.0f;
constexpr float PANEL_HEIGHT = 384.0f;
constexpr int LEFT_TO_RIGHT_ROW_FLAGS = 0x212;
constexpr int RIGHT_TO_LEFT_ROW_FLAGS = 0x218;
constexpr int MARKER_FLAGS = 0x14;
constexpr float LEFT_TO_RIGHT_MARKER_X = -160.0f;
constexpr float RIGHT_TO_LEFT_MARKER_X = 165.0f;
// Equals ROW_RIGHT - ROW_LEFT, so a long name stays within the width that rowAt() accepts.
constexpr int ROW_FIT_WIDTH = 300;
constexpr uint32_t CURRENT_COLOUR = 0xFFFFFFFFu;
constexpr uint32_t OTHER_COLOUR = 0xCCFFFFFFu;
constexpr char16_t CURRENT_MARKER = 1;

} // namespace

ContextPlayers::ContextPlayers() {
    bDeleteWhenFinished = true;
    FIND_RESOURCE(Sound, u"pop")->play();
    const TextTable& texts = *ryx->pLanguage;
    // The sign mirrors the button order: with -1, Add moves from x -170 to 170 and Done the other
    // way, while Delete stays in the middle.
    const float m = horizontalSign;
    addChild(new MenuTextPanel(V3(0, 0, 0), PLAYERS_PANEL_WIDTH, PANEL_HEIGHT, true,
                               texts.getText(StringId::PLAYERS)));
    addButton =
        new MenuButton(V3(-BUTTON_SPACING * m, BUTTONS_Y, 0.0f), texts.getText(StringId::ADDPLAYER), u"");
    addButton->setWidth(BUTTON_WIDTH);
    addItem(addButton);
    deleteButton = new MenuButton(V3(0.0f, BUTTONS_Y, 0.0f), texts.getText(StringId::DELETEPLAYER), u"");
    deleteButton->setWidth(BUTTON_WIDTH);
    deleteButton->confirmQuestion = texts.getText(StringId::CONFIRM);
    addItem(deleteButton);
    auto* done =
        new MenuCloseButton(V3(BUTTON_SPACING * m, BUTTONS_Y, 0.0f), texts.getText(StringId::DONE), u"");
    done->setWidth(BUTTON_WIDTH);
    addItem(done);
    addItem(new PlayerRowAnchor);
}

std::vector<int32_t> ContextPlayers::usedSlots() {
    std::vector<int32_t> slots;
    for (int32_t i = 0; i < ProfileManager::NUM_SLOTS; ++i) {
        if (!global->profiles.getProfileName(i).empty()) {
            slots.push_back(i);
        }
    }
    return slots;
}

// Each row's band includes its upper edge and excludes its lower one.
int ContextPlayers::rowAt(const V3& point, int rows) {
    if (point.x < ROW_LEFT || point.x >= ROW_RIGHT) {
        return -1;
    }
    for (int row = 0; row < rows; ++row) {
        // Row 0 has its y at 135, so its band runs from 150 down to just above 120; a point at
        // exactly 120 belongs to row 1.
        const float top = rowY(row) + BAND_ABOVE;
        if (point.y > top - ROW_STEP && point.y <= top) {
            return row;
        }
    }
    return -1;
}

void ContextPlayers::tickContents(double time, double dt) {
    const int32_t count = global->profiles.countProfiles();
    // Add still works with 7 players and closes at 8. The eighth row lies at 135 - 7 * 30 = -75,
    // still above the buttons at -128.
    addButton->bDisabled = count > MAX_PLAYERS_FOR_ADD;
    deleteButton->bDisabled = count < MIN_PLAYERS_FOR_DELETE;
    ContextMenu::tickContents(time, dt);
    if (addButton->bClicked) {
        // The click is used up here, so one click opens one name entry.
        addButton->bClicked = false;
        global->contextManager->pushContext(new ContextTypewriter(true));
    } else if (deleteButton->bClicked) {
        deleteButton->bClicked = false;
        global->profiles.deleteProfile(global->profiles.currentProfile);
    }
    if (ryx->pRyxInput->isAnyContactPressed()) {
        selectPressedRow();
    }
}

void ContextPlayers::selectPressedRow() {
    // The list is read afresh because a delete earlier in this tick may have changed it. With
    // slots 0, 3 and 5 in use, row 1 stands for slot 3.
    const std::vector<int32_t> slots = usedSlots();
    const int row = rowAt(mousePosition, static_cast<int>(slots.size()));
    if (row >= 0) {
        global->profiles.currentProfile = slots[static_cast<size_t>(row)];
        global->profiles.onCurrentProfileChanged();
    }
}

void ContextPlayers::renderContents() {
    // The screen beneath is drawn first so that this panel covers it.
    if (auto* beneath = static_cast<Context*>(prev)) {
        beneath->renderWrapper();
    }
    ContextMenu::renderContents();
    const std::vector<int32_t> slots = usedSlots();
    for (size_t row = 0; row < slots.size(); ++row) {
        drawRow(static_cast<int>(row), slots[row]);
    }
}

void ContextPlayers::drawRow(int row, int32_t slot) {
    const bool bRightToLeft = isLanguageRightToLeft();
    const bool bCurrent = slot == global->profiles.currentProfile;
    const float y = rowY(row);
    TextLabel name(bRightToLeft ? ROW_RIGHT : ROW_LEFT, y, 0.0f, global->profiles.getProfileName(slot),
                   global->fontMedium, bCurrent ? CURRENT_COLOUR : OTHER_COLOUR);
    name.textFlags = bRightToLeft ? RIGHT_TO_LEFT_ROW_FLAGS : LEFT_TO_RIGHT_ROW_FLAGS;
    name.bShadow = false;
    name.fitToWidth(ROW_FIT_WIDTH);
    name.render();
    if (bCurrent) {
        // The marker stands outside the name's span, on the side where reading starts: 10 units
        // left of ROW_LEFT, or 15 right of ROW_RIGHT.
        TextLabel marker(bRightToLeft ? RIGHT_TO_LEFT_MARKER_X : LEFT_TO_RIGHT_MARKER_X, y, 0.0f,
                         std::u16string(1, CURRENT_MARKER), global->fontMedium, CURRENT_COLOUR);
        marker.textFlags = MARKER_FLAGS;
        marker.bShadow = false;
        marker.render();
    }
}
