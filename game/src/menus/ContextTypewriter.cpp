/*
 * Collects a name one character at a time and creates a profile from it. On-screen keys write to
 * pendingKey during the base tick, while a real keyboard delivers typedCharacter; tickContents()
 * merges both into one character, which type() edits into the name and confirmWhenAsked() checks
 * for Enter. The layout depends on the input mode and can be rebuilt at any time, because the name
 * is kept in enteredName and not in the label.
 */
#include "menus/ContextTypewriter.h"

#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "menus/MenuButton.h"
#include "menus/MenuTextPanel.h"
#include "menus/TypewriterKey.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

#include <cmath>

namespace {

constexpr float TOUCH_PANEL_HEIGHT = 400.0f;
constexpr float KEYBOARD_PANEL_HEIGHT = 256.0f;
constexpr float TYPEWRITER_PANEL_WIDTH = 640.0f;
constexpr float TOUCH_NAME_Y = 150.0f;
constexpr float KEYBOARD_NAME_Y = 50.0f;
constexpr float TOUCH_OK_Y = -150.0f;
constexpr float KEYBOARD_OK_Y = -80.0f;
constexpr float LETTERS_TOP = 50.0f;
constexpr float ROW_STEP = 50.0f;
constexpr float SPECIAL_KEYS_Y = -100.0f;
constexpr float SPACE_X = 148.0f;
constexpr float BACKSPACE_X = 222.0f;
constexpr float BACKSPACE_FREQUENCY = 0.5f;
constexpr double CURSOR_BLINKS_PER_SECOND = 8.0;
constexpr char16_t CURSOR = u'_';

bool isTouchMode() {
    return ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
}

// Half of a character above U+FFFF: the input delivers such a character as two units.
bool isSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

} // namespace

ContextTypewriter::ContextTypewriter(bool bAllowEscape) {
    bEscapeFinishes = bAllowEscape;
    bDeleteWhenFinished = true;
    navigationEnabled = false;
    FIND_RESOURCE(Sound, u"pop")->play();
    buildLayout();
}

void ContextTypewriter::buildLayout() {
    // Frees the old label and button, so both pointers are cleared and then set again below.
    deleteChildren();
    okButton = nullptr;
    nameLabel = nullptr;
    const TextTable& texts = *ryx->pLanguage;
    const bool bTouch = isTouchMode();
    addChild(new MenuTextPanel(V3(0, 0, 0), TYPEWRITER_PANEL_WIDTH,
                               bTouch ? TOUCH_PANEL_HEIGHT : KEYBOARD_PANEL_HEIGHT, true,
                               texts.getText(StringId::ENTERYOURNAME)));
    nameLabel = new TextLabel(0.0f, bTouch ? TOUCH_NAME_Y : KEYBOARD_NAME_Y, 0.0f, u"", global->fontLarge,
                              0xFFFFFFFFu);
    nameLabel->bShadow = false;
    addChild(nameLabel);
    okButton =
        new MenuButton(V3(0.0f, bTouch ? TOUCH_OK_Y : KEYBOARD_OK_Y, 0.0f), texts.getText(StringId::OK), u"");
    okButton->setWidth(OK_WIDTH);
    addItem(okButton);
    if (bTouch) {
        addKeyboard();
    }
}

void ContextTypewriter::addKeyboard() {
    for (int i = 0; i < LETTER_COUNT; ++i) {
        const auto letter = static_cast<char16_t>(u'a' + i);
        // Columns run from -3 to 3, which gives x from -222 to 222. The fourth row holds only v to
        // z, ending at x = 74, and the space and backspace keys fill its last two columns at 148
        // and 222.
        const float x = static_cast<float>(i % KEYS_PER_ROW - 3) * KEY_STEP;
        const float y = LETTERS_TOP - ROW_STEP * static_cast<float>(i / KEYS_PER_ROW);
        addItem(new TypewriterKey(x, y, 0.0f, &pendingKey, letter, std::u16string(1, letter), u""));
    }
    addItem(new TypewriterKey(SPACE_X, SPECIAL_KEYS_Y, 0.0f, &pendingKey, u' ', u" ", u""));
    addItem(new TypewriterKey(BACKSPACE_X, SPECIAL_KEYS_Y, 0.0f, &pendingKey, BACKSPACE,
                              std::u16string(1, BACKSPACE_GLYPH), u""));
}

void ContextTypewriter::onInputModeChange() {
    if (isTouchMode()) {
        setMenuNavigationMode(NAVIGATION_POINTER);
    }
    // Rebuilding deletes the children, so it waits for the start of the next tick, before the base
    // class works on them.
    bLayoutPending = true;
}

void ContextTypewriter::tickContents(double time, double dt) {
    if (bLayoutPending) {
        bLayoutPending = false;
        buildLayout();
    }
    // Must be cleared before the base tick, in which the on-screen keys set it; otherwise one
    // press would type its letter again on each tick.
    pendingKey = 0;
    ContextMenu::tickContents(time, dt);
    // An on-screen key wins over a character typed in the same tick.
    const char16_t c = pendingKey != 0 ? pendingKey : ryx->pRyxInput->typedCharacter;
    type(c);
    showName(time);
    confirmWhenAsked(c);
}

void ContextTypewriter::type(char16_t c) {
    if (c == BACKSPACE) {
        if (!enteredName.empty()) {
            FIND_RESOURCE(Sound, u"typewriter")->playWithFrequency(BACKSPACE_FREQUENCY);
            // Surrogates are never let in below, so removing one unit removes a whole character.
            enteredName.pop_back();
        }
    } else if (c != 0 && enteredName.size() < MAX_NAME_LENGTH && c >= FIRST_PRINTABLE && !isSurrogate(c)) {
        FIND_RESOURCE(Sound, u"typewriter")->play();
        enteredName.push_back(c);
    }
}

void ContextTypewriter::showName(double time) {
    nameLabel->text = enteredName;
    nameLabel->textFlags = NAME_TEXT_FLAGS;
    // The scale left by the last tick's fitting is undone first, so the fit starts from full size.
    nameLabel->setScale(1.0f, 1.0f, 1.0f);
    nameLabel->fitToWidth(static_cast<int>(NAME_FIT_WIDTH));
    float width = 0;
    float height = 0;
    // The cursor is measured even while it is hidden; otherwise the centred name would shift with
    // each blink. A width of 200 at scale 0.5 puts the label at x = -50.
    global->fontLarge->measure(width, height, false, nullptr, NAME_TEXT_FLAGS, enteredName + CURSOR);
    nameLabel->setPosition(-(nameLabel->scale.x * width) / 2.0f, nameLabel->position.y, 0.0f);
    // The cursor is on in even eighths of a second: at time 0.3, floor(2.4) is 2 and it shows.
    if (static_cast<int64_t>(std::floor(CURSOR_BLINKS_PER_SECOND * time)) % 2 == 0) {
        nameLabel->text += CURSOR;
    }
}

void ContextTypewriter::confirmWhenAsked(char16_t c) {
    // Trimming works on a copy, so a blank typed between two words stays in the entry.
    std::u16string trimmed = enteredName;
    trim(trimmed);
    okButton->bDisabled = trimmed.empty();
    // A name of blanks alone blocks Enter as well as the button.
    if (okButton->bDisabled) {
        return;
    }
    const bool bClicked = okButton->bClicked;
    okButton->bClicked = false;
    if (bClicked || c == ENTER) {
        global->profiles.addProfile(trimmed);
        global->configuration.bInGameHelp = true;
        bFinished = true;
    }
}

void ContextTypewriter::renderContents() {
    if (auto* beneath = static_cast<Context*>(prev)) {
        beneath->renderWrapper();
    }
    ContextMenu::renderContents();
}
