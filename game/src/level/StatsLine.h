#pragma once
#include "object/RyxBase.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <memory>
#include <string>

class Renderable;
class TextLabel;

// One animated line of the end-of-level statistics: shown large low on the screen, it counts its
// points up, awards a star for full marks and a trophy for a new record, then glides into its row of
// the results table while shrinking.
class StatsLine : public RyxBase {
  public:
    static constexpr int STATE_SHOWN = 1;
    static constexpr int STATE_COUNTING = 2;
    static constexpr int STATE_BADGES = 3;
    static constexpr int STATE_GLIDING = 4;
    static constexpr double BASE_DURATION = 1.0;
    static constexpr double BADGE_DURATION = 1.0;
    static constexpr double FADE_IN = 0.5;
    static constexpr double COUNT_DELAY = 0.5;
    static constexpr double BADGE_HOLD = 1.0;
    static constexpr float START_Y = -50.0f;
    static constexpr float BADGE_Y = -150.0f;
    static constexpr float BADGE_SPACING = 200.0f;
    static constexpr float LABEL_X = -350.0f;
    static constexpr float VALUE_X = 150.0f;
    static constexpr float POINTS_X = 350.0f;
    static constexpr float LABEL_ROW_X = -280.0f;
    static constexpr float VALUE_ROW_X = 50.0f;
    static constexpr float POINTS_ROW_X = 200.0f;
    static constexpr float STAR_ROW_X = 250.0f;
    static constexpr float TROPHY_ROW_X = 280.0f;
    static constexpr float TOTAL_TROPHY_ROW_X = 293.0f;
    static constexpr float BADGE_END_SCALE = 0.25f;
    static constexpr float TOTAL_BADGE_END_SCALE = 0.35f;
    static constexpr int SMALL_BADGE_FRAME = 2;
    static constexpr int TOTAL_SMALL_BADGE_FRAME = 1;
    static constexpr int EASING_OUT = 3;
    static constexpr UColor TROPHY_GLINT_COLOUR = 0xFFFFFF00u;

    StatsLine(int scorePart, V3 target, UColor starColour, int counterPitch, bool bTrophy, bool bStar,
              bool bTotal, const std::u16string& labelText, const std::u16string& valueText, double delay);
    ~StatsLine() override;

    void tick(double time, double dt) override;
    void onStateChange() override;

    // 1.0, plus 1.0 with a star or a trophy.
    static double durationFor(bool bStar, bool bTrophy);
    // What the points text shows once n tenths of a percent are counted: empty at 0, "+" unless total.
    static std::u16string pointsTextFor(int n, bool bTotal);

    double duration;
    TextLabel* label;
    TextLabel* value;
    TextLabel* pointsText;
    Renderable* star = nullptr;
    Renderable* trophy = nullptr;
    V3 target;
    int scorePart;
    int counterPitch;
    bool bTrophy;
    bool bStar;
    bool bTotal;
    int startY = static_cast<int>(START_Y);

  private:
    void showTexts();
    void count();
    void showBadges();
    void showBadge(Renderable* badge, float x, UColor glintColour, int captionId);
    void glide();
    void glideBadge(Renderable* badge, V3 from, V3 to, const char16_t* image);

    // Kept until they join the tree.
    std::unique_ptr<TextLabel> pendingLabel;
    std::unique_ptr<TextLabel> pendingValue;
    std::unique_ptr<TextLabel> pendingPoints;
    std::unique_ptr<Renderable> pendingStar;
    std::unique_ptr<Renderable> pendingTrophy;
};
