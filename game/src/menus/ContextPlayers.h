#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>
#include <vector>

class MenuButton;

// Lists the players over the main menu: a press on a row makes that player current; Add asks for a
// new name, Delete removes the current player after a question. Used slots are listed in slot order,
// wherever they lie among the ten.
class ContextPlayers : public ContextMenu {
  public:
    static constexpr int32_t MAX_PLAYERS_FOR_ADD = 7;
    static constexpr int32_t MIN_PLAYERS_FOR_DELETE = 2;
    static constexpr float ROW_LEFT = -150.0f;
    static constexpr float ROW_RIGHT = 150.0f;
    static constexpr float FIRST_ROW_Y = 135.0f;
    static constexpr float ROW_STEP = 30.0f;
    static constexpr float BAND_ABOVE = 15.0f;
    static constexpr float BUTTONS_Y = -128.0f;
    static constexpr float BUTTON_SPACING = 170.0f;
    static constexpr int BUTTON_WIDTH = 160;

    ContextPlayers();
    void tickContents(double time, double dt) override;
    void renderContents() override;

    // The slots that hold a player, ascending.
    static std::vector<int32_t> usedSlots();
    static float rowY(int row) { return FIRST_ROW_Y - ROW_STEP * static_cast<float>(row); }
    // The row under a point of the menu's space, or -1.
    static int rowAt(const V3& point, int rows);

    MenuButton* addButton = nullptr;
    MenuButton* deleteButton = nullptr;

  private:
    void selectPressedRow();
    void drawRow(int row, int32_t slot);
};
