#pragma once
#include "render/Renderable.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class FontQuad;
class GUItheme;
class NineSliceFrame;
class Texture;

// A rectangular widget styled by a theme: disabled, normal and focused frames, a caption beside or
// inside the frame, a help line at the bottom of the view while hovered, and child items placed in
// this item's space. Events come from the engine's event dispatcher.
class GUIitem : public Renderable {
  public:
    enum CaptionLocation {
        CAPTION_LEFT = 4,
        CAPTION_CENTRE = 5,
        CAPTION_RIGHT = 6,
        CAPTION_ABOVE = 8,
        CAPTION_INSIDE_LEFT = -4,
        CAPTION_INSIDE_RIGHT = -6,
        CAPTION_INSIDE_TOP = -8,
    };

    GUIitem(GUItheme* theme, int style);
    ~GUIitem() override;

    // The inner area; the frames get border on each side.
    void setSize(int w, int h);
    // The frames again from the skin: 0 disabled, 1 normal, 2 focused, at their natural size.
    void applySkins(Texture& skin);
    void attachChild(GUIitem* child);
    // The item or one of its ancestors is disabled.
    bool isDisabled() const;
    bool hasFocus() const;

    void tick(double time, double dt) override;
    void render() override;
    void update() override;

    int32_t captionLocation = CAPTION_CENTRE;
    bool bHover = false;
    std::u16string caption;
    std::u16string disabledDescription;
    int32_t width = 0;
    int32_t height = 0;
    int32_t border;
    std::array<int32_t, 4> innerRect;
    GUItheme* theme;
    std::unique_ptr<NineSliceFrame> normalFrame;
    std::unique_ptr<NineSliceFrame> focusedFrame;
    std::unique_ptr<NineSliceFrame> disabledFrame;
    double hoverFade = 0;
    uint32_t normalColour = 0xFF747A80u;
    uint32_t hoverColour = 0xFFCC8B00u;
    uint32_t currentColour = 0xFFFFFFFFu;
    uint32_t disabledColour = 0x80747A80u;
    std::u16string description;
    FontQuad* font;

  private:
    void resizeFrames();
    NineSliceFrame* pickFrame() const;
    void drawHelpLine();
    void drawCaption();
};
