/*
 * Darkens the view around a circular hole. tick moves value linearly toward target, and render
 * turns value into one scale that it uses twice: for the picture of the soft edge and for the
 * black ring outside it. Sharing the scale keeps the ring's inner radius on the picture's edge.
 */
#include "menus/RadialFader.h"

#include "app/Colours.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/RyxGraphics.h"
#include "render/Skin.h"
#include "render/Vertex.h"
#include "render/VertexBuffer.h"

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr float HOLE_EDGE_RADIUS = 250.0f;
// The art's own edge radius: the hole scale at which the edge sits at a half view width.
constexpr float HOLE_SCALE_DIVISOR = 37.0f;
constexpr int RING_STEPS = 32;
constexpr float RING_MARGIN = 5.0f;

} // namespace

RadialFader::RadialFader() {
    bSkipVisibility = true;
}

void RadialFader::tick(double time, double dt) {
    RyxBase::tick(time, dt);
    const auto step = static_cast<float>(dt);
    if (value < target) {
        // Limited to the target, so a long step cannot overshoot and make the value swing around
        // it.
        value = std::min(value + step, target);
    } else if (value > target) {
        value = std::max(value - step, target);
    }
}

float RadialFader::holeScale() const {
    const float open = 1.0f - value;
    // Squaring makes the hole close fast at first and slowly near the end: value 0.5 leaves a
    // quarter of the full scale, value 0.9 a hundredth.
    return static_cast<float>(RyxGraphics::FOV_WIDTH / 2) / HOLE_SCALE_DIVISOR * open * open;
}

void RadialFader::render() {
    if (value == 0) {
        return;
    }
    const float scale = holeScale();
    drawHoleEdge(scale);
    // While the hole is still larger than the view, the inner radius exceeds the outer one and the
    // ring lies outside the visible area.
    drawRing(HOLE_EDGE_RADIUS * scale);
}

void RadialFader::drawHoleEdge(float scale) const {
    Renderable edge;
    edge.bSkipVisibility = true;
    const V3 origin;
    // The edge turns as it closes, from half a turn at value 0 to none at value 1.
    const V3 rotation{0.0f, 0.0f, std::numbers::pi_v<float> * (1.0f - value * value)};
    const V3 scaling{scale, scale, 1.0f};
    edge.setup(FIND_RESOURCE(Skin, u"radialFader:0"), &origin, &rotation, &scaling, nullptr, nullptr);
    edge.render();
}

void RadialFader::drawRing(float innerRadius) const {
    const RyxGraphics& graphics = *ryx->pRyxGraphics;
    const auto halfWidth = static_cast<float>(RyxGraphics::FOV_WIDTH / 2);
    const auto halfHeight = static_cast<float>(RyxGraphics::FOV_HEIGHT / 2);
    // Half the diagonal reaches the view's corners. The margin is needed because the ring is a
    // polygon, whose straight sides cut slightly inside the circle.
    const float outerRadius = std::sqrt(halfWidth * halfWidth + halfHeight * halfHeight) + RING_MARGIN;
    std::vector<Vertex> strip;
    for (int i = 0; i < RING_STEPS; ++i) {
        // Dividing by RING_STEPS - 1 puts the last pair of vertices at the full turn, on top of
        // the first pair, which closes the strip: 32 steps give 31 segments.
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / (RING_STEPS - 1);
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        strip.push_back(Vertex{outerRadius * c, outerRadius * s, 0.0f, COLOUR_OPAQUE_BLACK, 0.0f, 0.0f});
        strip.push_back(Vertex{innerRadius * c, innerRadius * s, 0.0f, COLOUR_OPAQUE_BLACK, 0.0f, 0.0f});
    }
    if (graphics.dxDevice) {
        graphics.dxDevice->setRenderState(D3DRS_ALPHABLENDENABLE, 0);
    }
    VertexBuffer::drawUntexturedOnce(strip, PRIMITIVE_TRIANGLESTRIP);
    // The render state stays on the device after the draw, so blending must be turned on again for
    // whatever is drawn next.
    if (graphics.dxDevice) {
        graphics.dxDevice->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    }
}
