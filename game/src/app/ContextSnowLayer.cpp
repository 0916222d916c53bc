/*
 * Fills the layer with a single SnowFall child built on the layer's own camera.
 */
#include "app/ContextSnowLayer.h"

#include "menus/SnowFall.h"

namespace {
constexpr float AREA_FACTOR = 1.0f;
constexpr float DENSITY = 1.0f;
} // namespace

ContextSnowLayer::ContextSnowLayer() {
    addChild(new SnowFall(pCamera.get(), AREA_FACTOR, DENSITY));
}
