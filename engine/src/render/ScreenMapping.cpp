/*
 * Both directions use the same pair of clamped linear maps with the ranges swapped. Naming bottom
 * before top flips y, so with the defaults window y 480 becomes screen y 0; z passes through
 * unchanged.
 */
#include "render/ScreenMapping.h"

#include "util/MathUtils.h"

namespace {
float asFloat(int32_t value) {
    return static_cast<float>(value);
}
} // namespace

V3 ScreenMapping::windowToScreen(const V3& window) const {
    return {remapClamped(0.0f, asFloat(fovWidth), asFloat(viewportLeft), asFloat(viewportRight), window.x),
            remapClamped(0.0f, asFloat(fovHeight), asFloat(viewportBottom), asFloat(viewportTop), window.y),
            window.z};
}

V3 ScreenMapping::screenToWindow(const V3& screen) const {
    return {remapClamped(asFloat(viewportLeft), asFloat(viewportRight), 0.0f, asFloat(fovWidth), screen.x),
            remapClamped(asFloat(viewportBottom), asFloat(viewportTop), 0.0f, asFloat(fovHeight), screen.y),
            screen.z};
}
