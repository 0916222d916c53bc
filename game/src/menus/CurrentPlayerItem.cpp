/*
 * Greets the current player and leads to the screens that change or name the player. The greeting
 * text is rebuilt on each tick, so a change of profile shows without any notice to this item. The
 * same tick sets the hover colour, handles a press and then checks whether the profile still needs
 * a name.
 */
#include "menus/CurrentPlayerItem.h"

#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "language/StringIds.h"
#include "menus/ContextPlayers.h"
#include "menus/ContextTypewriter.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"
#include "text/TextLabel.h"
#include "util/StringUtils.h"

#include <algorithm>

CurrentPlayerItem::CurrentPlayerItem()
    : nameLabel(new TextLabel(0.0f, NAME_Y, 0.0f, u"", global->fontMedium, 0)),
      hintLabel(new TextLabel(0.0f, HINT_Y, 0.0f, u"", global->fontSmall, HINT_COLOUR)) {
    bSkipVisibility = true;
    nameLabel->bShadow = false;
    nameLabel->textFlags |= TextFlags::GDI_FONT;
    hintLabel->bShadow = false;
    addChild(nameLabel);
    addChild(hintLabel);
    refreshHint();
}

void CurrentPlayerItem::refreshHint() {
    // Without an input object the hint falls back to the wording for a pointer.
    const bool bTouch = ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
    hintLabel->text =
        ryx->pLanguage->getText(bTouch ? StringId::IOS_CLICKTOCHANGEPLAYERS : StringId::CLICKTOCHANGEPLAYERS);
}

void CurrentPlayerItem::onInputModeChange() {
    refreshHint();
}

bool CurrentPlayerItem::isOver(const V3& point) const {
    const float ly = nameLabel->position.y;
    // With the label at y = 35 the area reaches from 35 down to just above -1 and from x = -100 up
    // to, but not including, 100.
    return point.x >= -HOVER_HALF_WIDTH && point.x < HOVER_HALF_WIDTH && point.y > ly - HOVER_HEIGHT &&
           point.y <= ly;
}

void CurrentPlayerItem::tick(double time, double dt) {
    const ProfileManager& profiles = global->profiles;
    nameLabel->text = formatString(ryx->pLanguage->getText(StringId::HELLO),
                                   profiles.getProfileName(profiles.currentProfile));
    RyxBase::tick(time, dt);
    const bool bHover = isOver(findContext()->mousePosition);
    nameLabel->color = bHover ? HOVER_COLOUR : NORMAL_COLOUR;
    if (bHover && ryx->pRyxInput->isAnyContactPressed()) {
        global->contextManager->pushContext(new ContextPlayers);
    }
    // Comes after the press check, so a name entry is pushed last when both screens open in one
    // tick.
    openScreens();
}

void CurrentPlayerItem::dropHover() {
    nameLabel->color = NORMAL_COLOUR;
}

// A profile without a name gets one before anything else on the menu can be chosen.
void CurrentPlayerItem::openScreens() {
    const ProfileManager& profiles = global->profiles;
    // Each tick that finds the name empty pushes another entry, so this item must not be ticked
    // while one is open.
    if (profiles.getProfileName(profiles.currentProfile).empty()) {
        global->configuration.bNewPlayerPrompt = true;
        auto* entry = new ContextTypewriter(false);
        entry->bFinished = false;
        global->contextManager->pushContext(entry);
    } else {
        global->configuration.bNewPlayerPrompt = false;
    }
}

void CurrentPlayerItem::render() {
    if (!bHidden) {
        plate().drawFilledRect(PLATE_COLOUR);
        RyxBase::render();
    }
}

// Both lines hang from their labels' y; the plate reaches PLATE_MARGIN beyond the wider one.
RectF CurrentPlayerItem::plate() const {
    float nameWidth = 0;
    float hintWidth = 0;
    float unused = 0;
    nameLabel->pFont->measure(nameWidth, unused, false, nullptr, nameLabel->textFlags, nameLabel->text);
    hintLabel->pFont->measure(hintWidth, unused, false, nullptr, hintLabel->textFlags, hintLabel->text);
    const float halfWidth = std::max(nameWidth, hintWidth) / 2 + PLATE_MARGIN;
    // The text hangs below its y, so the hint's font height is taken off before the margin. Above
    // and below, the margin is half that at the sides.
    const float bottom = hintLabel->position.y - static_cast<float>(hintLabel->pFont->fontHeight) - PLATE_MARGIN / 2;
    return RectF{position.x - halfWidth, position.y + nameLabel->position.y + PLATE_MARGIN / 2,
                 position.x + halfWidth, position.y + bottom};
}

void CurrentPlayerItem::getNavigationAnchor(V3& out, int index) {
    // The item offers a single anchor, index 0.
    if (index != 0) {
        out = NO_ANCHOR;
        return;
    }
    // Half a line below the label's y is the middle of the name, which lies within isOver().
    const auto halfLine = static_cast<float>(global->fontMedium->fontHeight / 2);
    out = toPointerCoordinates(V3(nameLabel->position.x, nameLabel->position.y - halfLine, 0.0f));
}
