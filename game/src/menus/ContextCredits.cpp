/*
 * Lays out the credits as text labels down a column and scrolls them up through the view.
 * buildCredits has to be called after construction; it adds lines at cursorY, which starts at the
 * lower edge and drops after each one. tickContents then moves each label, sets its opacity from
 * its height through alphaAt and marks it for deletion once it is well above the top.
 */
#include "menus/ContextCredits.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "language/CurrentLanguage.h"
#include "language/StringIds.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextLabel.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int LAST_EXTRA_NAME = 24;
constexpr float CREDITS_FULL_ALPHA = 255.0f;

// The share is limited to 0 to 1 before scaling, so a height beyond a fade zone cannot give more
// than 255 or less than 0; 0.5 gives 127.5, rounded to 128.
uint32_t roundedAlpha(float share) {
    return static_cast<uint32_t>(std::lround(CREDITS_FULL_ALPHA * std::clamp(share, 0.0f, 1.0f)));
}

} // namespace

ContextCredits::ContextCredits()
    : lines(new RyxBase), cursorY(-static_cast<float>(RyxGraphics::FOV_HEIGHT / 2)) {
    bDeleteWhenFinished = true;
    addChild(lines);
}

void ContextCredits::addLine(float yOffset, UColor colour, const std::u16string& left,
                             const std::u16string& right) {
    FontQuad* font = global->fontMediumOutline;
    const float y = cursorY + yOffset;
    TextLabel* label = nullptr;
    if (left.empty() && right.empty()) {
        label = new TextLabel(0.0f, y, 0.0f, u"", font, colour);
    } else if (right.empty()) {
        label = new TextLabel(0.0f, y, 0.0f, left, font, colour);
        label->textFlags = CENTRED;
    } else {
        const bool bSwap = isLanguageRightToLeft();
        const std::u16string& first = bSwap ? right : left;
        const std::u16string& second = bSwap ? left : right;
        float w = 0;
        float h = 0;
        // Half of the six-space gap is measured along with the first text, so starting at -w puts
        // the middle of the gap at x = 0 and lines up the rows whatever their lengths.
        font->measure(w, h, false, nullptr, 0, first + u"   ");
        label = new TextLabel(-w, y, 0.0f, first + u"      " + second, font, colour);
        label->textFlags = LEFT_EDGE;
    }
    label->bShadow = false;
    lines->addChild(label);
}

void ContextCredits::addRow(const std::u16string& left, const std::u16string& right) {
    addLine(0.0f, 0xFFFFFFFFu, left, right);
    cursorY -= ROW_SPACING * static_cast<float>(global->fontMedium->fontHeight);
}

void ContextCredits::addTitle(const std::u16string& text) {
    auto* label = new TextLabel(0.0f, cursorY, 0.0f, text, global->fontLarge, 0xFFFFFFFFu);
    label->bShadow = false;
    lines->addChild(label);
    cursorY -= ROW_SPACING * static_cast<float>(global->fontLarge->fontHeight);
}

void ContextCredits::buildCredits() {
    const TextTable& texts = *ryx->pLanguage;
    const auto text = [&](int id) { return std::u16string(texts.getText(id)); };
    addTitle(text(StringId::FROSTVALE));
    addRow(u"", u"");
    addRow(text(StringId::COPYRIGHT), u"");
    addRow(u"", u"");
    // A single space is not empty, so addLine sets these rows out in two columns instead of
    // centring them.
    addRow(text(StringId::CREDITS1A1), u" ");
    addRow(text(StringId::CREDITS1A2), u" ");
    addRow(text(StringId::CREDITS1A3), text(StringId::CREDITS1B));
    addRow(text(StringId::CREDITS2A), text(StringId::CREDITS2B1));
    addRow(text(StringId::CREDITS3A), text(StringId::CREDITS3B));
    addRow(text(StringId::CREDITS4A), text(StringId::CREDITS4B));
    addRow(text(StringId::CREDITS10A), text(StringId::CREDITS10B1));
    // Relies on 24 consecutive ids from CREDITS10B1 on; k = 24 reads CREDITS10B1 + 23.
    for (int k = 2; k <= LAST_EXTRA_NAME; ++k) {
        addRow(u"", text(StringId::CREDITS10B1 + k - 1));
    }
}

// In a view from -240 to 240, a line at 215 gives (215 - 240) / -50 = 0.5, so 128, and one at -170
// is halfway from -200 to -140, also 128. The top zone is tested first, so it wins where the zones
// overlap in a low view.
uint32_t ContextCredits::alphaAt(float y, float top, float bottom) {
    if (y > top - FADE_OUT_BELOW_TOP) {
        return roundedAlpha((y - top) / ((top - FADE_OUT_BELOW_TOP) - top));
    }
    const float fadeInStart = bottom + FADE_IN_START_ABOVE_BOTTOM;
    const float fadeInEnd = bottom + FADE_IN_END_ABOVE_BOTTOM;
    if (y < fadeInEnd) {
        return roundedAlpha((y - fadeInStart) / (fadeInEnd - fadeInStart));
    }
    return static_cast<uint32_t>(CREDITS_FULL_ALPHA);
}

void ContextCredits::tickContents(double time, double dt) {
    Context::tickContents(time, dt);
    const RectF view = pCamera->getViewRect(0.0f);
    const V3 d = scrollVelocity * static_cast<float>(dt);
    for (BasicLink* node = lines->firstChild; node; node = node->next) {
        // The cast is unchecked, so lines must hold nothing but TextLabel children.
        auto* label = static_cast<TextLabel*>(node);
        label->setPosition(label->position.x + d.x, label->position.y + d.y, label->position.z + d.z);
        const float y = label->position.y;
        uint32_t alpha = alphaAt(y, view.top, view.bottom);
        if ((label->color & 0x00FF0000u) == 0) {
            alpha >>= 1;
        }
        // The old opacity is dropped rather than scaled, so the fade depends on the height alone
        // and does not build up from tick to tick.
        label->color = (label->color & 0x00FFFFFFu) | (alpha << 24);
        label->bHidden = alpha == 0;
        if (y - REMOVED_ABOVE_TOP > view.top) {
            // The label is only marked, so the loop can still read its next pointer.
            label->bPendingDelete = true;
        }
    }
}
