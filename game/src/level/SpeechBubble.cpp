#include "level/SpeechBubble.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextHud.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/LevelAccess.h"
#include "object/ChildIterator.h"
#include "render/NineSliceFrame.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"
#include "util/StringUtils.h"

#include <algorithm>

namespace {

constexpr int FRAME_BORDER_X = 35;
constexpr int FRAME_BORDER_Y = 20;
constexpr int ANCHOR_BOTTOM_LEFT = 1;
constexpr int TEXT_FLAGS = 3;
// The lowest use-candidate priority that counts as a use: usable triggers 2, presents and the sack 3.
constexpr int USE_PRIORITY_TRIGGER = 2;

bool isBubbleBindingHit(int binding) {
    const KeyBinding& keys = global->configuration.keyBindings[static_cast<size_t>(binding)];
    const RyxInput& input = *ryx->pRyxInput;
    return input.isKeyHit(keys.primary) || input.isKeyHit(keys.alternative);
}

bool isPressed(const HudTouchButton* button) {
    return button && button->bPressed;
}

} // namespace

SpeechBubble::SpeechBubble(RyxBase* ownerObject, float offsetX, float offsetY, float offsetZ, int style)
    : owner(this), style(style), font(global->fontSmall), offset(offsetX, offsetY, offsetZ) {
    owner.link(ownerObject);
    frame = new NineSliceFrame(FIND_RESOURCE(Quad, formatString(u"gui-game-speechBubble:%d", style)));
    frame->setInnerRect(FRAME_BORDER_X, FRAME_BORDER_Y, FRAME_BORDER_Y, FRAME_BORDER_X);
    frame->setAnchor(ANCHOR_BOTTOM_LEFT);
    bOwnsSkin = true;
    setSkin(frame);
    setText(u"", 0);
}

SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::setText(const std::u16string& text, double newLifetime) {
    if (text.empty()) {
        lifetime = 0;
        return;
    }
    lifetime = newLifetime > 0
                   ? newLifetime
                   : std::max(SECONDS_PER_CHARACTER * static_cast<double>(text.size()), MIN_LIFETIME);
    textBlock =
        std::make_unique<TextBlock>(font, static_cast<float>(RyxGraphics::FOV_WIDTH / 3), -1.0f, text);
    const int width = std::max(static_cast<int>(textBlock->width) + PADDING, MIN_WIDTH);
    const int height = std::max(font->fontHeight * textBlock->countChildren() + PADDING, MIN_HEIGHT);
    frame->setSize(static_cast<float>(width), static_cast<float>(height));
    frame->setAnchor(ANCHOR_BOTTOM_LEFT);
    update();
}

void SpeechBubble::tick(double time, double dt) {
    Renderable::tick(time, dt);
    auto* ownerObject = dynamic_cast<Renderable*>(owner.target);
    if (!ownerObject) {
        bPendingDelete = true;
        return;
    }
    lifetime -= dt;
    if (lifetime <= 0 && bAutoRemove && dismissMode == NO_ACTION) {
        bPendingDelete = true;
    }
    updateDismissMode();
    followOwner(*ownerObject);
}

void SpeechBubble::updateDismissMode() {
    if (dismissMode != NO_ACTION && isActionDone()) {
        dismissMode = NO_ACTION;
    }
}

bool SpeechBubble::isActionDone() const {
    const GameController* GC = findGameController();
    const ContextHud* hud = GC ? GC->contextHUD : nullptr;
    switch (dismissMode) {
    case AWAIT_WALK:
        return isBubbleBindingHit(GameConfiguration::LEFT) || isBubbleBindingHit(GameConfiguration::RIGHT) ||
               (hud && (isPressed(hud->leftButton) || isPressed(hud->rightButton)));
    case AWAIT_JUMP:
        return isBubbleBindingHit(GameConfiguration::FIRE) || (hud && isPressed(hud->jumpButton));
    case AWAIT_USE:
        return isBubbleBindingHit(GameConfiguration::UP) ||
               (GC && GC->useCandidatePriority >= USE_PRIORITY_TRIGGER);
    default:
        return false;
    }
}

void SpeechBubble::followOwner(const Renderable& ownerObject) {
    V3 shift = style == STYLE_HERO ? V3(HERO_OFFSET_X, HERO_OFFSET_Y, 0)
                                   : V3(OBJECT_OFFSET_X,
                                        static_cast<float>(static_cast<int>(
                                            ownerObject.boundsRadius * ownerObject.collisionSensitivity)),
                                        0);
    if (scale.x < 0) {
        shift.x = -shift.x;
    }
    position = ownerObject.position + offset + shift;
    update();
}

void SpeechBubble::render() {
    Renderable::render();
    if (!textBlock || bHidden) {
        return;
    }
    const int lineHeight = font->fontHeight;
    const int lines = textBlock->countChildren();
    float y = boundsCentre.y + static_cast<float>(lineHeight * lines / 2 + TEXT_RAISE);
    for (ChildIterator line(textBlock.get(), 0); !line.bDone; line.next()) {
        auto* textLine = static_cast<TextLine*>(line.current);
        float x = boundsCentre.x - textLine->width / 2;
        for (ChildIterator part(textLine, 0); !part.bDone; part.next()) {
            const auto* segment = static_cast<TextSegment*>(part.current);
            const UColor colour =
                segment->color == TextMarkup::defaultTextColor ? TEXT_COLOUR : segment->color;
            font->drawText(x, y, boundsCentre.z, colour, TEXT_FLAGS, segment->text);
            x += segment->width;
        }
        y -= static_cast<float>(lineHeight);
    }
}
