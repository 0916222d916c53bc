/*
 * Keeps a framed, word-wrapped text beside its owner and inside the visible part of the level.
 * While the owner lives, a tick counts the lifetime down, checks whether the awaited action has
 * happened, then places the bubble afresh from the owner's position and moves it clear of the
 * screen edges, the HUD and the hero. That last step writes the frame's mirroring into scale, and
 * placedSegments reads it back so that the text shifts with the tail.
 */
#include "level/SpeechBubble.h"

#include "app/Global.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "level/BubblePlacement.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/LevelAccess.h"
#include "level/SpeechBubbleFrame.h"
#include "object/ChildIterator.h"
#include "render/Camera.h"
#include "render/NineSliceFrame.h"
#include "render/RectF.h"
#include "render/RyxGraphics.h"
#include "text/FontQuad.h"
#include "text/TextBlock.h"
#include "text/TextLine.h"
#include "text/TextMarkup.h"
#include "text/TextSegment.h"

#include <algorithm>

namespace {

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
    frame = SpeechBubbleFrame::create(style);
    frame->setAnchor(ANCHOR_BOTTOM_LEFT);
    bOwnsSkin = true;
    setSkin(frame);
    // The empty text leaves lifetime at 0, so a bubble given no other text, lifetime or
    // dismissMode is marked for deletion on its first tick while bAutoRemove is set.
    setText(u"", 0);
}

SpeechBubble::~SpeechBubble() = default;

void SpeechBubble::setText(const std::u16string& text, double newLifetime) {
    if (text.empty()) {
        lifetime = 0;
        return;
    }
    // At 0.1 s a character, 40 characters stay 4.0 s, while 10 would get 1.0 s and are raised to
    // the minimum of 2.5 s.
    lifetime = newLifetime > 0
                   ? newLifetime
                   : std::max(SECONDS_PER_CHARACTER * static_cast<double>(text.size()), MIN_LIFETIME);
    textBlock =
        std::make_unique<TextBlock>(font, static_cast<float>(RyxGraphics::FOV_WIDTH / 3), -1.0f, text);
    // Key-name gaps are added after wrapping, so a line can come out wider than the wrap width and
    // the frame is sized from textWidth(). Three lines of a 20-unit font give a height of 3 * 20 +
    // 40 = 100.
    const int width = std::max(static_cast<int>(textWidth()) + PADDING, MIN_WIDTH);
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
    // Time keeps running below zero while an action is awaited. The action is checked after this
    // test, so a bubble whose time is already up goes on the tick after the action, not on the
    // same one.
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

// Keys and touch buttons count alike, and a missing controller or HUD only rules out its own share
// of the test. For AWAIT_USE a use candidate of priority 2 or more is enough without the key being
// hit.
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
    // The side is read once, before stayInFreeView first overwrites scale; read later, a frame
    // turned to fit the view would pull the bubble over to the other side.
    if (openingSide == 0) {
        openingSide = scale.x < 0 ? -1 : 1;
    }
    // Only the shift is mirrored, not offset: a hero bubble opened to the left moves from +36 to
    // -36.
    shift.x *= static_cast<float>(openingSide);
    // Starting from the owner each tick keeps the corrections of earlier ticks from adding up.
    position = ownerObject.position + offset + shift;
    update();
    stayInFreeView(ownerObject);
}

void SpeechBubble::stayInFreeView(const Renderable& ownerObject) {
    GameController* GC = findGameController();
    const Camera* camera = GC && GC->contextGame ? GC->contextGame->pCamera.get() : nullptr;
    if (!camera || !pSkin) {
        return;
    }
    const RectF view = camera->getViewRect(position.z);
    // World units per view unit at the bubble's depth: in a view 1.5 times FOV_WIDTH wide, the
    // 4-unit margin becomes 6.
    const float unit = (view.right - view.left) / static_cast<float>(RyxGraphics::FOV_WIDTH);
    const RectF freeArea{view.left + VIEW_MARGIN * unit, view.top - hudClearance(GC->contextHUD) * unit,
                         view.right - VIEW_MARGIN * unit, view.bottom + VIEW_MARGIN * unit};
    const auto* hero = GC->santaList ? dynamic_cast<const Renderable*>(GC->santaList->firstChild) : nullptr;
    // y grows upwards, so a hero at (100, 50) covers x 56 to 144 and y 6 to 174. Without a hero
    // the figure is an empty rectangle in the view's corner.
    const RectF figure = hero ? RectF{hero->position.x + HERO_LEFT, hero->position.y + HERO_TOP,
                                      hero->position.x + HERO_RIGHT, hero->position.y + HERO_BOTTOM}
                              : RectF{view.left, view.bottom, view.left, view.bottom};
    const BubblePlacement placement(freeArea, figure, pSkin->width, pSkin->height, openingSide < 0);
    const BubblePlacement::Spot spot = placement.place(position, ownerObject.position);
    position = spot.anchor;
    setScale(spot.bMirrored ? -1.0f : 1.0f, spot.bFlipped ? -1.0f : 1.0f, 1.0f);
    update();
}

float SpeechBubble::hudClearance(const ContextHud* hud) {
    float clearance = HUD_CLEARANCE;
    if (!hud) {
        return clearance;
    }
    for (const SpriteText* line : {&hud->messageLine1, &hud->messageLine2}) {
        // A line without glyphs takes no room. With a FOV_HEIGHT of 600, a line anchored at y 220
        // in a 30-unit font ends at 190, which is 110 below the top edge at 300.
        if (line->firstChild && line->font) {
            const float lineBottom = line->anchor.y - static_cast<float>(line->font->fontHeight);
            clearance = std::max(clearance, static_cast<float>(RyxGraphics::FOV_HEIGHT) / 2 - lineBottom);
        }
    }
    return clearance;
}

std::vector<SpeechBubble::PlacedSegment> SpeechBubble::placedSegments() const {
    std::vector<PlacedSegment> placed;
    if (!textBlock) {
        return placed;
    }
    const int lineHeight = font->fontHeight;
    const int lines = textBlock->countChildren();
    // The text sits in the body, away from the tail's border.
    const int raise = scale.y < 0 ? -TEXT_RAISE : TEXT_RAISE;
    // For three 20-unit lines the tops lie at 38, 18 and -2 from the centre; flipped, the tail is
    // on top and the first line starts at 22.
    float y = boundsCentre.y + static_cast<float>(lineHeight * lines / 2 + raise);
    for (ChildIterator line(textBlock.get(), 0); !line.bDone; line.next()) {
        auto* textLine = static_cast<TextLine*>(line.current);
        float x = boundsCentre.x - lineWidth(*textLine) / 2;
        for (ChildIterator part(textLine, 0); !part.bDone; part.next()) {
            const auto* segment = static_cast<TextSegment*>(part.current);
            const bool bKeyName = isKeyName(*segment);
            // A key name takes 4 units on either side, the same room lineWidth() counted, so the
            // line stays centred.
            x += bKeyName ? KEY_GAP : 0.0f;
            placed.push_back({RectF{x, y, x + segment->width, y - static_cast<float>(lineHeight)},
                              bKeyName ? segment->color : TEXT_COLOUR, bKeyName, segment->text});
            x += segment->width + (bKeyName ? KEY_GAP : 0.0f);
        }
        y -= static_cast<float>(lineHeight);
    }
    return placed;
}

bool SpeechBubble::isKeyName(const TextSegment& segment) {
    return segment.color != TextMarkup::defaultTextColor;
}

float SpeechBubble::lineWidth(TextLine& line) {
    float width = line.width;
    for (ChildIterator part(&line, 0); !part.bDone; part.next()) {
        width += isKeyName(*static_cast<TextSegment*>(part.current)) ? 2 * KEY_GAP : 0.0f;
    }
    return width;
}

float SpeechBubble::textWidth() const {
    float width = 0;
    for (ChildIterator line(textBlock.get(), 0); !line.bDone; line.next()) {
        width = std::max(width, lineWidth(*static_cast<TextLine*>(line.current)));
    }
    return width;
}

RectF SpeechBubble::keyCap(const RectF& text) {
    return RectF{text.left - KEY_CAP_MARGIN_X, text.top + KEY_CAP_MARGIN_Y, text.right + KEY_CAP_MARGIN_X,
                 text.bottom - KEY_CAP_MARGIN_Y};
}

void SpeechBubble::render() {
    Renderable::render();
    if (bHidden) {
        return;
    }
    for (const PlacedSegment& segment : placedSegments()) {
        if (segment.bKeyName) {
            keyCap(segment.box).drawFilledRect(COLOUR_KEY_CAP);
        }
        font->drawText(segment.box.left, segment.box.top, boundsCentre.z, segment.colour, TEXT_FLAGS,
                       segment.text);
    }
}
