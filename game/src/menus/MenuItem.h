#pragma once
#include "menus/NavigableItem.h"

#include <cstdint>
#include <string>

class FontQuad;
class NineSliceFrame;

// The clickable widget of the menus: a frame with a caption, a description shown at the bottom of the
// view while the pointer is over it, a highlight that fades in and out, a squash-and-stretch pulse
// when pressed, and one navigation anchor.
class MenuItem : public NavigableItem {
  public:
    enum CaptionAlignment { CAPTION_LEFT = 4, CAPTION_CENTRE = 5, CAPTION_RIGHT = 6, CAPTION_ABOVE = 8 };
    static constexpr int DEFAULT_WIDTH = 256;

    MenuItem(V3 position, const std::u16string& caption, const std::u16string& description);

    // The normal frame from frame 0 of the skin resource and the highlight from frame 1, both with the
    // border widths given.
    void setFrame(const std::u16string& skinName, int left, int top, int bottom, int right);
    void setWidth(int width);
    // The scale that fits a caption centred in the frame, at most 1.
    float getCaptionFitScale(const std::u16string& text);

    void getNavigationAnchor(V3& out, int index) override;
    void dropHover() override;
    bool isEnabled() const override { return !bDisabled; }
    // Value items draw their value here.
    virtual void renderValue(float x, float y, float z);
    virtual void onClick();
    void tick(double time, double dt) override;
    void render() override;

    float baseScale = 1.0f;
    int32_t captionAlignment;
    bool bDisabled = false;
    bool bHover = false;
    std::u16string caption;
    std::u16string description;
    std::u16string disabledDescription;
    bool bClicked = false;
    double hoverFade = 0;
    uint32_t normalColour = 0xCCFFFFFFu;
    uint32_t hoverColour = 0xFFFFFFFFu;
    uint32_t currentColour = 0;
    uint32_t disabledColour = 0x80808080u;
    FontQuad* font;
    Renderable highlight;
    float pulse = 0;

  protected:
    NineSliceFrame* frame() const;

  private:
    void updateHover();
    void updateFade(double dt);
    void updatePulse(double dt);
    void drawHighlight();
    void drawDescription();
    void drawCaption();
};
