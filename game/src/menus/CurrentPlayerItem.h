#pragma once
#include "app/Colours.h"
#include "menus/NavigableItem.h"
#include "render/RectF.h"

class TextLabel;

// The main menu's greeting of the current player: a press on it opens the players screen, and while
// the current profile has no name it opens the name entry, which cannot be escaped.
class CurrentPlayerItem : public NavigableItem {
  public:
    static constexpr float NAME_Y = 35.0f;
    static constexpr float HINT_Y = 5.0f;
    static constexpr float HOVER_HALF_WIDTH = 100.0f;
    static constexpr float HOVER_HEIGHT = 36.0f;
    static constexpr uint32_t HOVER_COLOUR = 0xFFFFFFFFu;
    static constexpr uint32_t NORMAL_COLOUR = 0xCCFFFFFFu;
    static constexpr uint32_t HINT_COLOUR = COLOUR_PANEL_TEXT;
    // A night-blue plate behind both lines keeps them readable over the title picture.
    static constexpr uint32_t PLATE_COLOUR = 0xB01B2A4Eu;
    static constexpr float PLATE_MARGIN = 12.0f;

    CurrentPlayerItem();
    void tick(double time, double dt) override;
    void render() override;
    void onInputModeChange() override;
    void getNavigationAnchor(V3& out, int index) override;
    void dropHover() override;
    // "Click here" or, in touch mode, "Tap here" to change players.
    void refreshHint();
    // Whether a point of the menu's space lies on the greeting.
    bool isOver(const V3& point) const;

    TextLabel* nameLabel;
    TextLabel* hintLabel;

  private:
    void openScreens();
    RectF plate() const;
};
