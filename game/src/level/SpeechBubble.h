#pragma once
#include "object/ObjectLink.h"
#include "render/Renderable.h"
#include "util/V3.h"

#include <memory>
#include <string>

class FontQuad;
class NineSliceFrame;
class TextBlock;

// A framed text balloon that follows a game object, sized to its word-wrapped text. It goes when its
// owner goes, or when its time is up and the action it asks for (walk, jump, use) has been done.
class SpeechBubble : public Renderable {
  public:
    enum DismissMode { NO_ACTION = 0, AWAIT_WALK = 1, AWAIT_JUMP = 2, AWAIT_USE = 3 };
    static constexpr int STYLE_HERO = 1;
    static constexpr int STYLE_OBJECT = 2;
    static constexpr double SECONDS_PER_CHARACTER = 0.1;
    static constexpr double MIN_LIFETIME = 2.5;
    static constexpr int PADDING = 40;
    static constexpr int MIN_WIDTH = 55;
    static constexpr int MIN_HEIGHT = 60;
    static constexpr float HERO_OFFSET_X = 36.0f;
    static constexpr float HERO_OFFSET_Y = 100.0f;
    static constexpr float OBJECT_OFFSET_X = -18.0f;
    static constexpr int TEXT_RAISE = 8;
    static constexpr uint32_t TEXT_COLOUR = 0x80000000u;

    SpeechBubble(RyxBase* owner, float offsetX, float offsetY, float offsetZ, int style);
    ~SpeechBubble() override;

    // An empty text only ends the lifetime; a lifetime of 0 or less takes the length-based one.
    void setText(const std::u16string& text, double lifetime);
    void tick(double time, double dt) override;
    // The frame, then the text unmirrored around the bubble's centre.
    void render() override;

    bool bAutoRemove = true;
    int dismissMode = NO_ACTION;
    ObjectLink owner;
    std::unique_ptr<TextBlock> textBlock;
    int style;
    FontQuad* font;
    V3 offset;
    double lifetime = 0;

  private:
    void updateDismissMode();
    bool isActionDone() const;
    void followOwner(const Renderable& ownerObject);

    NineSliceFrame* frame;
};
