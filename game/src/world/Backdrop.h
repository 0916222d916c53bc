#pragma once
#include "object/RyxBase.h"
#include "util/V3.h"

#include <cstdint>
#include <vector>

class Camera;
class Skin;

// The distant scenery behind a level: one image repeated side by side across the view in parallax
// layers that scroll slower than the camera, arctic for the first level and hills for the others.
// Made by each peer's level controller in its background list; drawn only at high detail, and left
// out of the screenshot frame. Neither saved nor replicated.
class Backdrop : public RyxBase {
  public:
    // One layer: the camera moves it by 1/horizontalDivisor across and 1 - 1/verticalDivisor up, with
    // an offset of offsetHeightShare screen heights down.
    struct Layer {
        float horizontalDivisor;
        float verticalDivisor;
        float offsetHeightShare;
        uint32_t colour;
    };
    static constexpr Layer ARCTIC_LAYER{8.0f, 8.0f, -1.0f * 0.5f, 0xffffffff};
    static constexpr Layer FAR_HILLS_LAYER{2.0f, 8.0f, -0.6f * 0.5f, 0xffa0a0a0};
    static constexpr Layer NEAR_HILLS_LAYER{1.5f, 6.0f, -1.0f * 0.5f, 0xffffffff};
    static constexpr int DETAIL_HIGH = 1;
    static constexpr int KEY_RIGHT_SHIFT = 54;
    static constexpr int KEY_F9 = 67;

    // "arctic:0" or "hills:0" (fatal when missing).
    explicit Backdrop(bool arctic);

    // The layers in the current context's camera, unless detail is low or a screenshot is taken.
    void render() override;

    // One layer's tiles: the image at its natural size in the depth-0 plane from the view's left
    // edge to its right, its phase following the camera's x at 1/p, its height the camera's y by
    // 1 - 1/q. A skin of width 0 (or no finite tile) gives no tiles.
    static std::vector<V3> tilePositions(const Camera& camera, float skinWidth, float p, float q, V3 offset,
                                         float screenWidth);
    void drawLayer(Skin* skin, float horizontalDivisor, float verticalDivisor, V3 offset, uint32_t colour);

    bool bArctic;
    Skin* pLayerSkin;

  private:
    bool isShown() const;
    void drawLayer(const Layer& layer);

    bool bReportedEmptySkin = false;
};
