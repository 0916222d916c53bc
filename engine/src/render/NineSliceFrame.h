#pragma once
#include "render/Skin.h"
#include "util/PixelRect.h"

class Quad;

// A frame image stretched to any size while its borders keep theirs: three triangle strips of four
// columns and four rows. The corners keep their size, the edges stretch one way and the centre both.
class NineSliceFrame : public Skin {
  public:
    static constexpr int VERTICES = 24;
    static constexpr int BAND_VERTICES = 8;

    // The geometry exists once setInnerRect has been called.
    explicit NineSliceFrame(Quad* frame);

    void draw(Renderable* owner) override;
    // The frame image at its natural size.
    virtual void sizeFromTexture();

    // Border widths in art pixels (also their size in world units), in PixelRect order.
    void setInnerRect(int left, int top, int bottom, int right);
    // A size of 0 or less takes the frame quad's.
    void setSize(float w, float h);

    // Not owned.
    Quad* pFrameQuad;
    // u left, v top, u right, v bottom of the stretchable inner part.
    float innerUV[4] = {};
    PixelRect borders{};
};
