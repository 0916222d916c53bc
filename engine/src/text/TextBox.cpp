/*
 * Turns a template label into a paragraph of separate labels. A temporary TextBlock does the
 * wrapping, addLabels walks its lines and segments and makes one TextLabel for each segment, and
 * update passes the box's transform on to them. The labels copy their texts, so nothing refers to
 * the block once addLabels returns. From then on each label runs its own delay, duration and fade.
 */
#include "text/TextBox.h"

#include "core/Ryx.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextFlags.h"
#include "text/TextLabel.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"
#include "util/MathUtils.h"

namespace {

// No layout offsets: each segment's upper-left corner on its position.
constexpr int SEGMENT_TEXT_FLAGS = 3;

float lineStart(int flags, float lineWidth) {
    if (flags & TextFlags::RIGHT) {
        return static_cast<float>(-truncated(lineWidth));
    }
    if (flags & TextFlags::CENTRE) {
        return static_cast<float>(truncated(-0.5f * lineWidth));
    }
    return 0.0f;
}

// The template's layout bits are not copied: addLabels has already applied them to the paragraph,
// and a label would apply them again to its own segment. elapsed is left out too, so the labels
// start from 0.
void copyTimers(TextLabel& label, const TextLabel& labelTemplate) {
    label.textFlags = SEGMENT_TEXT_FLAGS;
    label.bDeleteWhenDone = labelTemplate.bDeleteWhenDone;
    label.bShadow = labelTemplate.bShadow;
    label.delay = labelTemplate.delay;
    label.duration = labelTemplate.duration;
    label.fadeInTime = labelTemplate.fadeInTime;
    label.fadeOutTime = labelTemplate.fadeOutTime;
}

} // namespace

TextBox::TextBox(const TextLabel& labelTemplate, int maxWidth)
    : bDeleteWhenEmpty(labelTemplate.bDeleteWhenDone) {
    addLabels(labelTemplate, maxWidth);
    position = labelTemplate.position;
    update();
}

void TextBox::addLabels(const TextLabel& labelTemplate, int maxWidth) {
    FontQuad* font = labelTemplate.pFont;
    const auto lineHeight = static_cast<float>(font->fontHeight);
    const TextBlock block(font, static_cast<float>(maxWidth), lineHeight, labelTemplate.text);
    width = block.width;
    height = block.height;
    const int flags = labelTemplate.textFlags;
    // y points up and is where the first line starts. Three lines of 16 under CENTRE_ON_LINE have
    // height 48 and start at 24, 8 and -8; with BOTTOM they start at 48, 32 and 16.
    float y = 0;
    if (flags & TextFlags::CENTRE_ON_LINE) {
        y = static_cast<float>(truncated(height * 0.5f));
    }
    if (flags & TextFlags::BOTTOM) {
        y += static_cast<float>(truncated(height));
    }
    for (const BasicLink* lineNode = block.firstChild; lineNode; lineNode = lineNode->next) {
        const auto* line = static_cast<const TextLine*>(lineNode);
        float x = lineStart(flags, line->width);
        for (const BasicLink* node = line->firstChild; node; node = node->next) {
            const auto* segment = static_cast<const TextSegment*>(node);
            // Text without a code takes the template's colour, alpha included; a coded colour
            // keeps its own full alpha.
            const UColor colour =
                segment->color == TextMarkup::defaultTextColor ? labelTemplate.color : segment->color;
            auto* label = new TextLabel(x, y, 0, segment->text, font, colour);
            copyTimers(*label, labelTemplate);
            addChild(label);
            x += segment->width;
        }
        y -= lineHeight;
    }
}

void TextBox::update() {
    ++ryx->stats.visualUpdates;
    lastUpdateFrame = ryx->frameCounter;
    calcXform();
    calcBounds();
    for (BasicLink* node = firstChild; node; node = node->next) {
        static_cast<Renderable*>(node)->setMatrixB(&xform);
    }
}

void TextBox::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    // An empty template text still yields one label, so such a box also lasts until that label is
    // gone.
    if (bDeleteWhenEmpty && !firstChild) {
        bPendingDelete = true;
    }
}

void TextBox::render() {
    Renderable::render();
    for (BasicLink* node = firstChild; node; node = node->next) {
        static_cast<RyxBase*>(node)->render();
    }
}
