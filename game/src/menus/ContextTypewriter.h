#pragma once
#include "menus/ContextMenu.h"

#include <string>

class MenuButton;
class TextLabel;

// Asks for a new player's name: typed on the keyboard, or on an on-screen keyboard in touch mode. OK
// or Enter adds a profile of the name without its surrounding blanks and makes it current.
class ContextTypewriter : public ContextMenu {
  public:
    static constexpr size_t MAX_NAME_LENGTH = 16;
    static constexpr char16_t FIRST_PRINTABLE = 32;
    static constexpr char16_t BACKSPACE = 8;
    static constexpr char16_t ENTER = 13;
    static constexpr char16_t BACKSPACE_GLYPH = 3;
    static constexpr int LETTER_COUNT = 26;
    static constexpr int KEYS_PER_ROW = 7;
    static constexpr float KEY_STEP = 74.0f;
    static constexpr float NAME_FIT_WIDTH = 600.0f;
    static constexpr int NAME_TEXT_FLAGS = 0x202;
    static constexpr int OK_WIDTH = 160;

    explicit ContextTypewriter(bool bAllowEscape);

    // Rebuilt with or without the on-screen keyboard for the new mode before the next tick.
    void onInputModeChange() override;
    void tickContents(double time, double dt) override;
    void renderContents() override;

    MenuButton* okButton = nullptr;
    TextLabel* nameLabel = nullptr;
    std::u16string enteredName;
    char16_t pendingKey = 0;

  private:
    void buildLayout();
    void addKeyboard();
    void type(char16_t c);
    void showName(double time);
    void confirmWhenAsked(char16_t c);

    bool bLayoutPending = false;
};
