#pragma once
#include <string>

class Skin;
class Texture;

// Looks up an image by name (fatal when missing).
Texture* findImage(const std::u16string& name);
// A frame of the image by number; null past its last frame.
Skin* frameOf(const Texture& image, int frame);
// The frame of an animation at a phase in [0, 1): frame trunc((frames - 1) × phase), so every frame but
// the last shows in turn; null for an image without frames.
Skin* frameAtPhase(const Texture& image, float phase);
// A phase moved on by an amount and wrapped into [0, 1).
float advancePhase(float phase, float amount);
