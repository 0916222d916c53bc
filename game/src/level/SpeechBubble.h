#pragma once
#include "app/Colours.h"
#include "object/ObjectLink.h"
#include "render/RectF.h"
#include "render/Renderable.h"
#include "util/UColor.h"
#include "util/V3.h"

#include <memory>
#include <string>
#include <vector>

class ContextHud;
class FontQuad;
class NineSliceFrame;
class TextBlock;
class TextLine;
class TextSegment;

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
    static constexpr uint32_t TEXT_COLOUR = COLOUR_INK;
    // A key name is drawn on a key cap that reaches this far around it, with more room on each side.
    static constexpr float KEY_CAP_MARGIN_X = 3.0f;
    static constexpr float KEY_CAP_MARGIN_Y = 1.0f;
    static constexpr float KEY_GAP = 4.0f;
    // Kept free in view units: the screen's edges, and the top strip of the HUD's banner.
    static constexpr float VIEW_MARGIN = 4.0f;
    static constexpr float HUD_CLEARANCE = 56.0f;
    // Santa's figure around his position, boots to hat, which a bubble must not hide.
    static constexpr float HERO_LEFT = -44.0f;
    static constexpr float HERO_RIGHT = 44.0f;
    static constexpr float HERO_BOTTOM = -44.0f;
    static constexpr float HERO_TOP = 124.0f;

    SpeechBubble(RyxBase* owner, float offsetX, float offsetY, float offsetZ, int style);
    ~SpeechBubble() override;

    // An empty text only ends the lifetime; a lifetime of 0 or less takes the length-based one.
    void setText(const std::u16string& text, double lifetime);
    void tick(double time, double dt) override;
    // The frame, then the text unmirrored around the bubble's centre, key names on key caps.
    void render() override;

    // One coloured run of the text where render draws it: its box (top edge at the text's origin), its
    // colour, and whether it is a key name (any colour the markup sets).
    struct PlacedSegment {
        RectF box;
        UColor colour;
        bool bKeyName;
        std::u16string text;
    };
    std::vector<PlacedSegment> placedSegments() const;
    // The key cap behind a key name's box.
    static RectF keyCap(const RectF& text);

    bool bAutoRemove = true;
    int dismissMode = NO_ACTION;
    ObjectLink owner;
    std::unique_ptr<TextBlock> textBlock;
    int style;
    FontQuad* font;
    V3 offset;
    double lifetime = 0;
    // The side the creator opened the bubble to, from its x scale on the first tick: -1 left, 1 right
    // (0 before). Moving the bubble into view may turn its frame, never this.
    int openingSide = 0;

  private:
    void updateDismissMode();
    bool isActionDone() const;
    void followOwner(const Renderable& ownerObject);
    // Moves the bubble wholly into the view below the HUD and its message lines, clear of Santa, and
    // turns its frame so that the tail is on the corner nearest its owner.
    void stayInFreeView(const Renderable& ownerObject);
    static float hudClearance(const ContextHud* hud);
    static bool isKeyName(const TextSegment& segment);
    // The line's width with the room around its key names.
    static float lineWidth(TextLine& line);
    float textWidth() const;

    NineSliceFrame* frame;
};
