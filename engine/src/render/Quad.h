#pragma once
#include "render/Skin.h"
#include "util/PixelRect.h"

class Texture;

// A rectangle showing a pixel rectangle of a texture: the skin of nearly everything.
class Quad : public Skin {
    RYX_DECLARE_CLASS()

  public:
    Quad();

    // The owner's colour goes into vertex 0 (the tint of the draw), then the strip is drawn.
    void draw(Renderable* owner) override;
    // The size of the texture coordinates' share of the texture, in world units.
    virtual void sizeFromTexture();

    // Rebuilds and uploads the four vertices, top edge (vTop) at +h/2.
    void setSize(float w, float h);
    // Arguments in PixelRect order: left, top, bottom, right.
    void setSourceRect(int left, int top, int bottom, int right);

    Texture* pTexture = nullptr;
    float uLeft = 0.0f;
    float vTop = 0.0f;
    float uRight = 1.0f;
    float vBottom = 1.0f;
    PixelRect sourceRect{};
};
