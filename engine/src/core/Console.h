#pragma once
#include "core/Context.h"
#include "text/PlacedText.h"
#include "util/StringUtils.h"

#include <string>
#include <string_view>
#include <vector>

// The developer console: a history of printed lines and one input line, drawn over everything in the
// debug font while the debug lock is open. Commands typed into it change debug settings at run time.
class Console : public Context {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int KEY_GRAVE = 41;
    static constexpr int KEY_LEFT_SHIFT = 42;
    static constexpr int KEY_PAGE_UP = 201;
    static constexpr int KEY_PAGE_DOWN = 209;
    static constexpr char16_t CHARACTER_BACKSPACE = 8;
    static constexpr char16_t CHARACTER_RETURN = 13;
    static constexpr uint32_t TEXT_COLOUR = 0xFFFFFFFF;
    // Longer frame periods would outlast the frame timer's wait for its event.
    static constexpr double MAX_FRAME_PERIOD = 1.0;

    Console();

    // The device was reset: the view follows the new viewport.
    void onPresentationRestored() override;
    // Toggling, typing and scrolling; the console's children are not ticked.
    void tickContents(double time, double dt) override;
    // The input line and the history in the debug font, only while visible.
    void renderContents() override;
    virtual void executeCommand(const std::u16string& command);

    // Adds a line to the history and the log; the view follows unless it was scrolled back.
    template <class... Args> void print(std::u16string_view format, const Args&... values) {
        printLine(formatString(format, values...));
    }
    void printLine(const std::u16string& line);

    // What the console draws with that line height: the input line with its blinking cursor at the
    // view's lower left, then the history from scrollIndex back, one line height higher each.
    std::vector<PlacedText> layoutLines(float lineHeight) const;

    std::vector<std::u16string> history;
    int scrollIndex = -1;
    std::u16string inputLine;
    bool bVisible = false;
    int visibleLines = 40;

  private:
    // One world unit per viewport pixel at depth 0, the origin in the middle of the viewport.
    void setUpView();
    // True when this frame toggled the console.
    bool toggleVisibility();
    void handleTypedCharacter(char16_t character);
    void scroll();
    void setFramePeriod(double period, const std::u16string& command);
    void setDebugLock(bool bLocked);
    int newestLine() const { return static_cast<int>(history.size()) - 1; }
};
