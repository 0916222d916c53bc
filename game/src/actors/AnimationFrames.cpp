/*
 * Finds images and picks their frames, by number or by a looping phase that advancePhase moves on
 * and frameAtPhase reads.
 */
#include "actors/AnimationFrames.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Texture.h"

#include <algorithm>
#include <cmath>

Texture* findImage(const std::u16string& name) {
    return FIND_RESOURCE(Texture, name);
}

Skin* frameOf(const Texture& image, int frame) {
    return frame >= 0 && static_cast<size_t>(frame) < image.skins.size()
               ? image.skins[static_cast<size_t>(frame)]
               : nullptr;
}

Skin* frameAtPhase(const Texture& image, float phase) {
    if (image.skins.empty()) {
        return nullptr;
    }
    const int last = static_cast<int>(image.skins.size()) - 1;
    // With 5 frames, phase 0.5 gives trunc(4 × 0.5) = 2; the clamp keeps the index valid for a
    // phase outside the range.
    const int frame = std::clamp(static_cast<int>(static_cast<float>(last) * phase), 0, last);
    return image.skins[static_cast<size_t>(frame)];
}

float advancePhase(float phase, float amount) {
    // fmod keeps the sign of its input, so a backward step needs the added 1: 0.1 - 0.3 gives
    // -0.2, then 0.8.
    float wrapped = std::fmod(phase + amount, 1.0f);
    if (wrapped < 0.0f) {
        wrapped += 1.0f;
    }
    return wrapped;
}
