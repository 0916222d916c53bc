#pragma once
#include "app/Colours.h"
#include "level/Overlay.h"

#include <string>

class Skin;

// A hint over the level: a title, a word-wrapped text with colour markup and an optional icon in a
// framed panel, closed by the jump key or a tap.
class OverlayHint : public Overlay {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int MAX_TEXT_LENGTH = 4096;
    static constexpr float MIN_WIDTH = 256.0f;
    static constexpr float PANEL_MARGIN = 100.0f;
    static constexpr float TEXT_WIDTH_SHARE = 0.75f;
    static constexpr float TITLE_LINE_FACTOR = 1.25f;
    static constexpr float PROMPT_ABOVE_BOTTOM = 10.0f;
    static constexpr uint32_t PROMPT_COLOUR = COLOUR_PANEL_TEXT;

    // Closed by either input code of the FIRE binding or any tap.
    OverlayHint();

    void renderContents() override;

    // Sends the hint to the peers and lays it out here.
    void setHint(const std::u16string& title, const std::u16string& text, Skin* icon, int32_t tutorialFrame);
    void local_setHint(const std::u16string& title, const std::u16string& text, Skin* icon,
                       int32_t tutorialFrame);

    // The panel's content size before the margin, from the last layout.
    float contentWidth = 0;
    float contentHeight = 0;
};
