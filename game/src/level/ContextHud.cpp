/*
 * Draws the level's status from the game controller's run statistics. Ticking moves the points
 * counter and the message lines; rendering draws the child buttons and icons through the base
 * class, then sprites and texts from lists that const methods compute anew each frame. Those
 * methods only describe what to draw, so layout can be examined without rendering. In edit mode
 * both passes return before they ask for a controller, which they otherwise require.
 */
#include "level/ContextHud.h"

#include "app/Colours.h"
#include "app/CurrentSettings.h"
#include "app/Global.h"
#include "app/NumberFormat.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "language/StringIds.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/LevelAccess.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "text/FontQuad.h"
#include "text/TextTable.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

BasicLink* createContextHud() {
    return new ContextHud;
}

// The origin is the middle of the view with y upward, so the edges lie at plus and minus these
// halves, and distances below the top are subtracted from HALF_H.
constexpr float HALF_W = RyxGraphics::FOV_WIDTH / 2;
constexpr float HALF_H = RyxGraphics::FOV_HEIGHT / 2;

// A level starts with the camera on Santa: the lines stay above his hat and below a bonus countdown.
constexpr float LINE1_Y = 165.0f;
// The second line stands above the first, by 25 units.
constexpr float LINE2_Y = 190.0f;

constexpr int LEFT_ARROW_FRAME = 5;
constexpr int JUMP_FRAME = 6;
constexpr int RIGHT_ARROW_FRAME = 7;
constexpr int PAUSE_FRAME = 1;
constexpr int HELP_FRAME = 2;
constexpr int STATISTICS_FRAME = 3;
constexpr int MAP_FRAME = 4;

constexpr float BANNER_STEP = 24.0f;
constexpr float BANNER_OFFSET = 120.0f;
constexpr float SLOTS_LEFT = 100.0f;
constexpr float SLOTS_BELOW_TOP = 20.0f;
constexpr UColor FILLED_SLOT_COLOUR = 0xCCFFFFFFu;
constexpr UColor EMPTY_SLOT_COLOUR = 0x80FFFFFFu;
// These frames belong to gui-game-hud, a different image from the touch icons, so equal numbers do
// not clash.
constexpr int BANNER_FRAME = 0;
constexpr int EMPTY_SLOT_FRAME = 1;
constexpr int FILLED_SLOT_FRAME = 2;

constexpr float POINTS_INSET = 5.0f;
constexpr UColor POINTS_COLOUR = 0xCCFFFFFFu;
constexpr UColor RED = 0xFFFF0000u;

constexpr float CLOCK_FROM_RIGHT = 50.0f;
constexpr float CLOCK_BELOW_TOP = 12.0f;
// In touch mode the clock moves below the icons.
constexpr float TOUCH_CLOCK_BELOW_TOP = 72.0f;
constexpr float CLOCK_GAP = 3.0f;

constexpr double COUNTDOWN_WARNING = 5.0;
constexpr float COUNTDOWN_BELOW_TOP = 25.0f;
constexpr float COUNTDOWN_GAP = 16.0f;
constexpr int HUNDREDTHS = 100;

// Text flags as the HUD passes them: 0x4 centred, 0x8 right edge on the point; 1 and 2 change nothing.
constexpr int LEFT_ALIGNED = 3;
constexpr int RIGHT_ALIGNED_CLOCK = 9;
constexpr int CENTRED_CLOCK = 5;
constexpr int RIGHT_ALIGNED = 8;
constexpr int CENTRED = 4;
constexpr int LEFT_ALIGNED_HUNDREDTHS = 2;

// Takes a pointer to a member of Global, so the null check for a missing Global sits in one place;
// renderContents skips texts whose font is null.
FontQuad* globalFont(FontQuad* Global::*font) {
    return global ? global->*font : nullptr;
}

// Builds the resource name from image and frame, such as hud-touchscreen:5 for the left arrow.
Skin* hudSkin(const char16_t* image, int frame) {
    return FIND_RESOURCE(Skin, formatString(u"%s:%d", std::u16string(image), frame));
}

} // namespace

RuntimeClass ContextHud::classRecord(0xeabb58a6u, &Context::classRecord, createContextHud);

ContextHud::ContextHud()
    : messageLine1(globalFont(&Global::fontLarge), 0.0f, LINE1_Y, 0.0f),
      messageLine2(globalFont(&Global::fontMediumOutline), 0.0f, LINE2_Y, 0.0f) {
    // Both lines are members of the HUD, not separately allocated children, so they must not
    // delete themselves while they have no text.
    messageLine1.bDeleteWhenEmpty = false;
    messageLine2.bDeleteWhenEmpty = false;
    leftButton = addButton(LEFT_ARROW_FRAME, false);
    rightButton = addButton(RIGHT_ARROW_FRAME, false);
    jumpButton = addButton(JUMP_FRAME, true);
    pauseIcon = addIcon(PAUSE_FRAME, 0);
    helpIcon = addIcon(HELP_FRAME, 1);
    statisticsIcon = addIcon(STATISTICS_FRAME, 2);
    mapIcon = addIcon(MAP_FRAME, 3);
    // Comes after the buttons are made, because the layout reads a button's radius and moves all
    // three.
    placeButtons(currentSettings().arrowPlacement);
}

HudTouchButton* ContextHud::addButton(int frame, bool bPressedContactsOnly) {
    auto* button = new HudTouchButton(hudSkin(u"hud-touchscreen", frame), bPressedContactsOnly);
    addChild(button);
    return button;
}

// Icons along the top right, 70 units apart from the pause icon leftwards.
Renderable* ContextHud::addIcon(int frame, int slot) {
    auto* icon = new Renderable;
    icon->scaleMode = Renderable::SCALE_ASPECT_CORRECTED;
    icon->setSkin(hudSkin(u"hud-touchscreen", frame));
    // Slot 0 is centred 35 units from the right edge and slot 3 is 245 units from it.
    icon->setPosition(HALF_W - ICON_INSET - ICON_SPACING * static_cast<float>(slot), HALF_H - ICON_INSET,
                      0.0f);
    addChild(icon);
    return icon;
}

// The left button's radius serves for all three buttons. With a radius of 50 and the arrows on the
// left, their centres are 55 and 155 units from the left edge, so the circles just touch. Any
// placement other than ARROWS_RIGHT puts the arrows on the left.
void ContextHud::placeButtons(int32_t arrowPlacement) {
    const float r = leftButton->radius;
    const float nearLeft = -HALF_W + r + BUTTON_MARGIN;
    const float nearRight = HALF_W - (r + BUTTON_MARGIN);
    const float y = r + BUTTON_MARGIN - HALF_H;
    if (arrowPlacement == ARROWS_RIGHT) {
        rightButton->setPosition(nearRight, y, 0.0f);
        leftButton->setPosition(nearRight - 2.0f * r, y, 0.0f);
        jumpButton->setPosition(nearLeft, y, 0.0f);
    } else {
        leftButton->setPosition(nearLeft, y, 0.0f);
        rightButton->setPosition(nearLeft + 2.0f * r, y, 0.0f);
        jumpButton->setPosition(nearRight, y, 0.0f);
    }
}

void ContextHud::tickContents(double time, double dt) {
    if (isEditMode()) {
        return;
    }
    Context::tickContents(time, dt);
    const GameController& controller = *requireGameController(u"ContextHud::tickContents");
    // The counter aims 3 past the real points, and counterTexts caps what is shown. With 100
    // points it heads for 103, so the display reaches 100 before the counter has finished its run.
    const auto target = static_cast<float>(controller.runStats.points + POINTS_OVERSHOOT);
    // Set only on a change, so that a run towards the same target is not begun again in every
    // frame.
    if (target != pointsCounter.target) {
        pointsCounter.setTarget(target);
    }
    pointsCounter.tick(time, dt);
    // The message lines are not in the child list, so the base class does not reach them; they are
    // ticked here and rendered by hand in renderContents.
    messageLine1.tick(time, dt);
    messageLine2.tick(time, dt);
}

void ContextHud::renderContents() {
    if (isEditMode()) {
        return;
    }
    Context::renderContents();
    const GameController& controller = *requireGameController(u"ContextHud::renderContents");
    Renderable sprite;
    sprite.bSkipVisibility = true;
    // One sprite is reused for all parts. The list's order is the drawing order, so the banner
    // must come first for the slots to lie on top of it.
    for (const HudSprite& part : bannerSprites(controller)) {
        sprite.color = part.colour;
        sprite.setSkin(part.skin);
        sprite.setPosition(part.position.x, part.position.y, part.position.z);
        sprite.render();
    }
    const auto draw = [](const HudText& text) {
        if (text.font) {
            text.font->drawText(text.position.x, text.position.y, text.position.z, text.colour, text.flags,
                                text.text);
        }
    };
    std::ranges::for_each(counterTexts(controller), draw);
    messageLine1.render();
    messageLine2.render();
    std::ranges::for_each(countdownTexts(controller), draw);
}

// The banner moves right by one slot width per required present, which keeps it 196 units left of
// the last slot. With 3 required, it is at 48 units left of the view's edge and the slots are at
// 100, 124 and 148 units inside it. Deliveries beyond the required number add no slots.
std::vector<ContextHud::HudSprite> ContextHud::bannerSprites(const GameController& controller) const {
    const int32_t required = controller.runStats.presentsNeeded;
    std::vector<HudSprite> sprites;
    sprites.push_back(
        {hudSkin(u"gui-game-hud", BANNER_FRAME),
         V3(BANNER_STEP * static_cast<float>(required) + (-HALF_W - BANNER_OFFSET), HALF_H, 0.0f),
         COLOUR_WHITE});
    for (int32_t i = 0; i < required; ++i) {
        const bool bFilled = i < controller.runStats.presentsDelivered;
        sprites.push_back(
            {hudSkin(u"gui-game-hud", bFilled ? FILLED_SLOT_FRAME : EMPTY_SLOT_FRAME),
             V3(-HALF_W + SLOTS_LEFT + BANNER_STEP * static_cast<float>(i), HALF_H - SLOTS_BELOW_TOP, 0.0f),
             bFilled ? FILLED_SLOT_COLOUR : EMPTY_SLOT_COLOUR});
    }
    return sprites;
}

std::vector<ContextHud::HudText> ContextHud::counterTexts(const GameController& controller) const {
    // The smaller value wins: while the counter climbs, its truncated value shows; once it passes
    // the real points, those show. If the points fall, the display drops at once.
    const int32_t shown = std::min(controller.runStats.points, static_cast<int32_t>(pointsCounter.current));
    std::vector<HudText> texts{{globalFont(&Global::fontMedium),
                                V3(-HALF_W + POINTS_INSET, HALF_H - POINTS_INSET, 0.0f), POINTS_COLOUR,
                                LEFT_ALIGNED, formatThousands(shown)}};
    if (currentSettings().bInGameClock) {
        std::ranges::move(clockTexts(controller), std::back_inserter(texts));
    }
    return texts;
}

// Three separate texts keep the colon still while the digits change: the minutes end 3 units left
// of its centre and the seconds start 3 units right. 125 seconds give 02 and 05. Minutes are not
// split into hours, so 3725 seconds give 62 and 05.
std::vector<ContextHud::HudText> ContextHud::clockTexts(const GameController& controller) const {
    const auto seconds = static_cast<int32_t>(controller.runStats.time);
    const bool bTouch = ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
    const float x = HALF_W - CLOCK_FROM_RIGHT;
    const float y = HALF_H - (bTouch ? TOUCH_CLOCK_BELOW_TOP : CLOCK_BELOW_TOP);
    FontQuad* font = globalFont(&Global::fontMediumOutline);
    return {
        {font, V3(x - CLOCK_GAP, y, 0.0f), COLOUR_WHITE, RIGHT_ALIGNED_CLOCK,
         formatString(u"%02d", seconds / 60)},
        {font, V3(x, y, 0.0f), COLOUR_WHITE, CENTRED_CLOCK, u":"},
        {font, V3(x + CLOCK_GAP, y, 0.0f), COLOUR_WHITE, LEFT_ALIGNED, formatString(u"%02d", seconds % 60)}};
}

std::vector<ContextHud::HudText> ContextHud::countdownTexts(const GameController& controller) const {
    // An empty list means nothing is drawn on ordinary levels.
    if (!controller.bBonusLevel) {
        return {};
    }
    const float t = controller.bonusTimeLeft;
    // The share of red is 0 at five seconds, 0.5 at 2.5 and 1 at zero. Above five seconds the
    // quotient is negative, and the clamp holds the colour at white.
    const auto warning =
        static_cast<float>(std::clamp((t - COUNTDOWN_WARNING) / -COUNTDOWN_WARNING, 0.0, 1.0));
    const UColor colour = lerpColor(COLOUR_WHITE, RED, warning);
    const float y = HALF_H - COUNTDOWN_BELOW_TOP;
    const auto whole = static_cast<int32_t>(t);
    // Both parts are truncated, not rounded, so the hundredths stay below 100: 7.25 seconds show
    // as 07 and 25.
    const auto hundredths = static_cast<int32_t>((t - static_cast<float>(whole)) * HUNDREDTHS);
    FontQuad* font = globalFont(&Global::fontLarge);
    // Taken from the language's texts, so the sign between seconds and hundredths follows the
    // chosen language.
    const std::u16string separator = ryx->pLanguage->getText(StringId::DECIMALSEPARATOR);
    return {{font, V3(-COUNTDOWN_GAP, y, 0.0f), colour, RIGHT_ALIGNED, formatString(u"%02d", whole)},
            {font, V3(0.0f, y, 0.0f), colour, CENTRED, separator},
            {font, V3(COUNTDOWN_GAP, y, 0.0f), colour, LEFT_ALIGNED_HUNDREDTHS,
             formatString(u"%02d", hundredths)}};
}
