#pragma once

class ContextMenu;
class MenuCloseButton;

// What every option and control screen shares: deleted when popped, the title picture behind it, its
// title centred at the top of the usable area, and BACK in the bottom left corner.
void setUpOptionScreen(ContextMenu& screen, int titleId);
// BACK, added and registered for navigation after the screen's widgets.
MenuCloseButton* addBackButton(ContextMenu& screen);

inline constexpr int BACK_BUTTON_WIDTH = 160;
// BACK's distance from the left edge of the usable area.
inline constexpr float BACK_BUTTON_INSET = 80.0f;
inline constexpr unsigned OPTION_TITLE_COLOUR = 0xFFFFFFFFu;
