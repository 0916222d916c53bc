#pragma once
#include "menus/ContextMenu.h"

#include <cstdint>
#include <string>

class MenuButton;
class TextBlock;

// The modal question box: a framed panel over the frozen screen beneath it, with an optional title, a
// word-wrapped question and up to two buttons. The answer goes to the caller's int: -1 while open,
// 0 for the first button, 1 for the second. Set the texts and the result, call layout, then push it.
class ContextMessageBox : public ContextMenu {
  public:
    static constexpr int NO_ANSWER = -1;
    static constexpr float MAX_TEXT_WIDTH = 600.0f;
    static constexpr float MIN_WIDTH = 192.0f;
    static constexpr float MIN_WIDTH_WITH_BUTTONS = 330.0f;
    static constexpr float BUTTON_ROW = 50.0f;
    static constexpr float PANEL_MARGIN = 100.0f;
    static constexpr float BUTTON_OFFSET_X = 85.0f;
    static constexpr float BUTTON_BELOW = 25.0f;
    static constexpr int BUTTON_WIDTH = 160;

    ContextMessageBox();
    // Builds the panel, the texts and the buttons and sets the result to -1; once, after the texts.
    void layout();

    // Takes the pointer onto its button nearest to it, so that neither the pointer nor the activation
    // key reaches the screen beneath; plays "pop" when it first opens.
    void onActivate(bool bFirst) override;
    void tickContents(double time, double dt) override;
    // The screen beneath it first, unless the box clears the view itself.
    void renderContents() override;

    V3 boxPosition;
    std::u16string title;
    std::u16string question;
    std::u16string firstCaption;
    std::u16string secondCaption;
    int32_t* result = nullptr;
    MenuButton* firstButton = nullptr;
    MenuButton* secondButton = nullptr;
    // The content size layout found, without the panel's margin.
    float contentWidth = 0;
    float contentHeight = 0;

  private:
    float lineStep() const;
    float addTitle(float y);
    // The y below the last line.
    float addQuestionLines(TextBlock& block, float y);
    MenuButton* addButton(const std::u16string& caption, float x, float y);
    void takePointer();
    void answer(MenuButton* button, int32_t value);
};
