/*
 * Turns each message into wrapped plain lines in a bounded deque and draws them with a fading
 * alpha. addMessage wraps the text through a temporary TextBlock, drops the oldest lines and
 * stamps the time; tick derives alpha from that stamp, and render scales the colour's alpha by it.
 * Alpha starts at 0, so nothing is drawn before the first tick.
 */
#include "menus/MessageViewer.h"

#include "app/Global.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"
#include "util/UColor.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float DIMMED = 0.5f;

std::u16string plainText(const TextLine& line) {
    std::u16string text;
    for (BasicLink* node = line.firstChild; node; node = node->next) {
        text += static_cast<TextSegment*>(node)->text;
    }
    return text;
}

} // namespace

MessageViewer::MessageViewer()
    : width(static_cast<int32_t>(RyxGraphics::FOV_WIDTH) - SIDE_MARGIN), font(global->fontMedium) {
    // Negative because y points up and each later line goes lower; addMessage passes the absolute
    // value to the wrapping.
    lineSpacing = -static_cast<float>(font->fontHeight);
}

MessageViewer::~MessageViewer() {
    lines.clear();
}

double MessageViewer::now() {
    return ryx->pTimeKeeper ? ryx->pTimeKeeper->getTime() : 0.0;
}

void MessageViewer::addMessage(const std::u16string& text) {
    RYX_LOG_AS(u"MessageViewer::addMessage", u"> %s", text);
    const TextBlock block(font, static_cast<float>(width), std::fabs(lineSpacing),
                          TextMarkup::withoutSeparators(text));
    for (BasicLink* node = block.firstChild; node; node = node->next) {
        lines.push_back(plainText(*static_cast<TextLine*>(node)));
    }
    // Lines are counted after wrapping, so one long message can push out several older ones. A
    // maxLines of zero or less empties the deque.
    while (lines.size() > static_cast<size_t>(std::max(maxLines, 0))) {
        lines.pop_front();
    }
    lastMessageTime = now();
}

void MessageViewer::tick(double /*time*/, double /*dt*/) {
    if (fadeDelay > 0) {
        const double end = lastMessageTime + fadeDelay;
        // The fade fills the last second of the delay: with fadeDelay 5, alpha is 1 until 4
        // seconds after the last message, 0.5 at 4.5 and 0 from 5 on.
        alpha = static_cast<float>(1.0 - std::clamp(now() - (end - 1.0), 0.0, 1.0));
    } else {
        alpha = 1.0f;
    }
}

void MessageViewer::render() {
    if (hidden || !(alpha > 0)) {
        return;
    }
    const auto a = static_cast<uint32_t>(static_cast<float>(colour >> 24) * alpha);
    const UColor drawColour = (colour & 0x00FFFFFFu) | (a << 24);
    float y = position.y;
    if (bottomUp) {
        // Raises the first line so that the newest one lands on position.y: three lines at a
        // spacing of -20 start 40 units higher.
        y -= static_cast<float>(lines.size() - 1) * lineSpacing;
    }
    size_t index = 0;
    for (const std::u16string& line : lines) {
        const bool bNewest = ++index == lines.size();
        const UColor lineColour = dimOlderLines && !bNewest ? scaledRGB(drawColour, DIMMED) : drawColour;
        font->drawText(position.x, y, position.z, lineColour, textFlags, line);
        y += lineSpacing;
    }
}
