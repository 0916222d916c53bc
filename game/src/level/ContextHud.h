#pragma once
#include "core/Context.h"
#include "level/SpriteText.h"
#include "object/InterpolatedValue.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <cstdint>
#include <string>
#include <vector>

class FontQuad;
class GameController;
class HudTouchButton;
class Renderable;
class Skin;

// The head-up display of a level: the presents still to deliver, the points counting up, an optional
// clock, a bonus level's countdown, two message lines, and in touch mode the arrows, the jump button
// and four icons. It draws nothing while the level is edited.
class ContextHud : public Context {
    RYX_DECLARE_CLASS()

  public:
    // The configuration's arrow placements.
    static constexpr int32_t ARROWS_LEFT = 0;
    static constexpr int32_t ARROWS_RIGHT = 1;
    static constexpr float BUTTON_MARGIN = 5.0f;
    static constexpr float ICON_INSET = 35.0f;
    static constexpr float ICON_SPACING = 70.0f;
    // The points shown roll up towards points + 3 over 0.8 s.
    static constexpr int32_t POINTS_OVERSHOOT = 3;
    static constexpr float POINTS_SPEED = 1.25f;
    static constexpr int32_t LINEAR_EASING = 1;

    // A sprite of the banner row: its skin, position and colour.
    struct HudSprite {
        Skin* skin;
        V3 position;
        UColor colour;
    };
    // A text the HUD draws: font, point, colour, text flags and text.
    struct HudText {
        FontQuad* font;
        V3 position;
        UColor colour;
        int flags;
        std::u16string text;
    };

    // Lays out the buttons and icons by the configuration's arrow placement.
    ContextHud();

    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The banner, then one slot per required present, filled for each delivered one.
    std::vector<HudSprite> bannerSprites(const GameController& controller) const;
    // The points and, with the in-game clock on, the clock.
    std::vector<HudText> counterTexts(const GameController& controller) const;
    // A bonus level's seconds, separator and hundredths, turning red in the last five seconds.
    std::vector<HudText> countdownTexts(const GameController& controller) const;

    SpriteText messageLine1;
    SpriteText messageLine2;
    // Children, in this order.
    HudTouchButton* leftButton = nullptr;
    HudTouchButton* rightButton = nullptr;
    HudTouchButton* jumpButton = nullptr;
    Renderable* pauseIcon = nullptr;
    Renderable* helpIcon = nullptr;
    Renderable* statisticsIcon = nullptr;
    Renderable* mapIcon = nullptr;
    InterpolatedValue pointsCounter{LINEAR_EASING, POINTS_SPEED, false};

  private:
    HudTouchButton* addButton(int frame, bool bPressedContactsOnly);
    void placeButtons(int32_t arrowPlacement);
    Renderable* addIcon(int frame, int slot);
    std::vector<HudText> clockTexts(const GameController& controller) const;
};
