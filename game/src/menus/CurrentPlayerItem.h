#pragma once
#include "menus/NavigableItem.h"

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
    static constexpr uint32_t HINT_COLOUR = 0x80FFFFFFu;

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
};
