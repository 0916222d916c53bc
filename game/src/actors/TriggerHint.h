#pragma once
#include "actors/Trigger.h"
#include "actors/TriggerUseTest.h"
#include "object/ObjectLink.h"

#include <string>

class Skin;

// An invisible trigger that shows a tutorial hint from the text table, in a speech bubble on its
// originator (or Santa) or as the hint panel. Automatic hints show once, when Santa walks in and the
// in-game help is on; others show whenever they are used. Key placeholders ("#FIRE#") become the
// primary binding's key name in pale yellow. A hint may wait until its previous hint was shown.
class TriggerHint : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr UseReach REACH{1.0f, 5.0f};
    // The speech bubble's dismiss modes.
    enum DismissMode { DISMISS_NONE = 0, DISMISS_WALK = 1, DISMISS_JUMP = 2, DISMISS_USE = 3 };
    static constexpr int ESCAPE_CODE = 1;
    static constexpr int NO_TUTORIAL_FRAME = -1;
    static constexpr char16_t TOUCH_PREFIX[] = u"IOS_";
    static constexpr char16_t KEY_NAME_START[] = u"\u001e{ffff80}";
    static constexpr char16_t KEY_NAME_END[] = u"\u001e{000001}";

    // The editor icon "editor_icons:2", no skin.
    TriggerHint();

    // Trigger's; outside edit mode decides when the hint is due and shows it after hintDelay.
    void tick(double time, double dt) override;
    // Trigger's, then "hintTitleID", "hintTextID", "pIconSkin", "bSpeechBubble", "bAutomatic",
    // "originator", "previousHint", "hintNudge" and "hintDelay".
    void addPropertiesTo(PropertyContainer* list) override;
    // Reach 1, hero range 5; only a hint that is not automatic.
    bool queryUsable(float x, float y, float z, int* priority, float* distance) override;

    // The bubble's dismiss mode for a text before its placeholders are replaced.
    static int dismissModeFor(const std::u16string& textId, const std::u16string& text);
    // Every placeholder replaced by its key's name in the colour mark-up.
    static std::u16string replacePlaceholders(std::u16string text);

    std::u16string hintTitleID;
    std::u16string hintTextID;
    Skin* pIconSkin = nullptr;
    ObjectLink originator{this};
    ObjectLink previousHint{this};
    V3 hintNudge;
    double hintDelay = 0.0;
    bool bSpeechBubble = true;
    bool bAutomatic = true;
    bool bPending = false;
    bool bShown = false;

  private:
    bool isWaiting() const;
    void noteWhetherDue();
    void show();
    // The text to show in this input mode, or empty for none.
    std::u16string hintText() const;
    void showBubble(const std::u16string& text, int dismissMode);
    void showPanel(const std::u16string& title, const std::u16string& text);
};
