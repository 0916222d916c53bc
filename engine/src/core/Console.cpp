/*
 * Runs a text console as a context of its own: a tick either toggles it or takes one typed
 * character and scrolls, and the return key hands the input line to executeCommand. Printed lines
 * collect in history, and scrollIndex names the lowest one shown, -1 while there are none.
 * Rendering lays the lines out upward from the input line, in a view whose units match viewport
 * pixels. The debug lock governs whether the keys can open the console at all.
 */
#include "core/Console.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "render/RyxGraphics.h"
#include "text/FontGDI.h"

#include <ryx/platform/CrashHandler.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

constexpr double CURSOR_BLINKS_PER_SECOND = 8.0;

// A form of "keyword %d" or "keyword %lf": the keyword matched literally, then the value as scanf reads
// it after the blank of the form (any white space, or none).
template <class Value>
std::optional<Value> scanForm(std::u16string_view command, std::u16string_view keyword,
                              std::optional<Value> (*scanValue)(std::u16string_view)) {
    // For "rel 1" the scan gets " 1". A keyword whose value cannot be read gives no result, so
    // executeCommand goes on to its later branches.
    if (!command.starts_with(keyword)) {
        return std::nullopt;
    }
    return scanValue(command.substr(keyword.size()));
}

} // namespace

RuntimeClass Console::classRecord(u"Console", &Context::classRecord, nullptr);

Console::Console() {
    RYX_LOG(u"Starting console...");
    setUpView();
}

void Console::setUpView() {
    const RyxGraphics* graphics = ryx->pRyxGraphics.get();
    const bool bHasViewport = graphics && graphics->viewportWidth > 0 && graphics->viewportHeight > 0;
    // Without a device the view spans the field of view.
    const float width = static_cast<float>(bHasViewport ? graphics->viewportWidth : RyxGraphics::FOV_WIDTH);
    const float height =
        static_cast<float>(bHasViewport ? graphics->viewportHeight : RyxGraphics::FOV_HEIGHT);
    // The view is twice as wide as its distance from the eye, so half the width as distance gives
    // one unit per pixel: 800 by 600 puts the eye at -400 with aspect 0.75.
    pCamera->eye = V3(0.0f, 0.0f, -width / 2.0f);
    pCamera->lookAt = V3(0.0f, 0.0f, 0.0f);
    pCamera->aspect = height / width;
    pCamera->tick(0.0, 0.0);
}

void Console::onPresentationRestored() {
    setUpView();
}

void Console::tickContents(double, double) {
    // The toggle is tried before the visibility test, or a hidden console could never open. A
    // frame that toggles takes no typing, which keeps a character from that key press out of the
    // input line.
    if (!ryx->pRyxInput || toggleVisibility() || !bVisible) {
        return;
    }
    handleTypedCharacter(ryx->pRyxInput->typedCharacter);
    scroll();
}

bool Console::toggleVisibility() {
    const RyxInput& input = *ryx->pRyxInput;
    if (ryx->bDebugLocked || !input.isKeyDown(KEY_LEFT_SHIFT) || !input.isKeyHit(KEY_GRAVE)) {
        return false;
    }
    bVisible = !bVisible;
    return true;
}

void Console::handleTypedCharacter(char16_t character) {
    if (character == CHARACTER_RETURN) {
        // The copy keeps the command intact even if running it changes inputLine.
        const std::u16string command = inputLine;
        executeCommand(command);
        inputLine.clear();
    } else if (character == CHARACTER_BACKSPACE) {
        if (!inputLine.empty()) {
            inputLine.pop_back();
        }
    } else if (character != 0) {
        inputLine += character;
    }
}

// Moves one line per tick while the key is held. With an empty history scrollIndex is -1 and
// neither key moves it.
void Console::scroll() {
    const RyxInput& input = *ryx->pRyxInput;
    if (input.isKeyDown(KEY_PAGE_UP)) {
        if (scrollIndex > 0) {
            --scrollIndex;
        }
    } else if (input.isKeyDown(KEY_PAGE_DOWN)) {
        if (scrollIndex < newestLine()) {
            ++scrollIndex;
        }
    }
}

void Console::renderContents() {
    if (!bVisible || !ryx->pDebugFont) {
        return;
    }
    FontGDI& font = *ryx->pDebugFont;
    // The debug overlays of the draws would decorate the console's own text.
    const int savedDebugLevel = ryx->debugLevel;
    ryx->debugLevel = 0;
    for (const PlacedText& line : layoutLines(static_cast<float>(font.pixelHeight))) {
        font.drawText(line.x, line.y, 0.0f, TEXT_COLOUR, 0, line.text);
    }
    ryx->debugLevel = savedDebugLevel;
}

std::vector<PlacedText> Console::layoutLines(float lineHeight) const {
    const RectF view = pCamera->getViewRect(0.0f);
    const float x = static_cast<float>(static_cast<int>(view.left));
    float y = static_cast<float>(static_cast<int>(view.bottom + lineHeight));
    // The cursor changes state eight times a second: a tickStart of 1.3 gives 10, even, so it
    // shows; 1.4 gives 11 and hides it.
    const bool bCursorShown = static_cast<int64_t>(ryx->timer.tickStart * CURSOR_BLINKS_PER_SECOND) % 2 == 0;
    std::vector<PlacedText> lines;
    lines.push_back({x, y, formatString(bCursorShown ? u"> %s_" : u"> %s", inputLine)});
    // history is public and may have become shorter than scrollIndex; an empty one gives -1 and
    // the loop draws nothing.
    int line = std::min(scrollIndex, newestLine());
    for (int drawn = 0; line >= 0 && drawn <= visibleLines; --line, ++drawn) {
        y += lineHeight;
        lines.push_back({x, y, history[static_cast<size_t>(line)]});
    }
    return lines;
}

void Console::printLine(const std::u16string& line) {
    // Has to be tested before the line is added, since that moves newestLine. With five lines, a
    // scrollIndex of 4 follows to 5, while 2 stays where the user scrolled.
    const bool bFollowing = scrollIndex == newestLine();
    history.push_back(line);
    // Console lines go to the log under no function name.
    if (ryx->pLogger) {
        ryx->pLogger->write(u"> %s", line);
    }
    if (bFollowing) {
        scrollIndex = newestLine();
    }
}

void Console::executeCommand(const std::u16string& command) {
    if (const std::optional<int> level = scanForm(command, u"debug", scanInt)) {
        ryx->debugLevel = *level;
    } else if (const std::optional<double> period = scanForm(command, u"fps", scanDouble)) {
        // The value is a period in seconds, not a rate: "fps 0.02" asks for 20 ms frames, and "fps
        // 60" is refused as out of range.
        setFramePeriod(*period, command);
    } else if (const std::optional<int> enable = scanForm(command, u"fontcache", scanInt)) {
        if (ryx->pRyxGraphics) {
            ryx->pRyxGraphics->bEnableFontCache = *enable != 0;
        }
    } else if (const std::optional<int> locked = scanForm(command, u"rel", scanInt)) {
        setDebugLock(*locked != 0);
    } else if (command == u"crash") {
        RYX_ERROR(u"Crash requested.");
    } else if (command == u"crash2") {
        platform::raiseCrash();
    } else if (!command.empty()) {
        print(u"Unknown command: %s", command);
    }
}

void Console::setFramePeriod(double period, const std::u16string& command) {
    // NaN compares false with both bounds, so only the finite test stops it. Zero is accepted.
    if (!std::isfinite(period) || period < 0.0 || period > MAX_FRAME_PERIOD) {
        print(u"Frame period out of range: %s", command);
        return;
    }
    ryx->timer.start(period);
}

// Once locked, toggleVisibility ignores its keys, so the lock cannot be opened again by typing
// into the console.
void Console::setDebugLock(bool bLocked) {
    ryx->bDebugLocked = bLocked;
    // A closed lock closes every debug feature: the console and the overlays.
    if (bLocked) {
        bVisible = false;
        ryx->debugLevel = 0;
    }
}
