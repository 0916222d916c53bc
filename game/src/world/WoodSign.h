#pragma once
#include "render/Renderable.h"
#include "world/ZynObject.h"

#include <cstdint>

// A wooden sign ("woodsign:0") with one of four decorations (the image's further frames) drawn in the
// sign's frame and turned about z on its own. In the editor, A turns the decoration towards the
// pointer.
class WoodSign : public ZynObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr int TYPE_NONE = 0;
    static constexpr int TYPE_COUNT = 5;
    static constexpr int DEFAULT_TYPE = 1;
    static constexpr int KEY_A = 30;
    // The raised decorations sit this much above the anchor; the last one this much to its left.
    static constexpr float RAISED_DECORATION_Y = 18.0f;
    static constexpr float SHIFTED_DECORATION_X = -4.0f;

    // The sign's skin "woodsign:0".
    WoodSign();

    // A with the key down turns the decoration towards the pointer; else ZynObject's.
    bool handleEvent(Event& event) override;
    // ZynObject's, then the decoration's skin, place, frame and turn.
    void update() override;
    // ZynObject's, then the decoration.
    void renderObject() override;
    // ZynObject's, then "type" and "decoRotationZ".
    void addPropertiesTo(PropertyContainer* list) override;

    Renderable deco;
    int32_t type = DEFAULT_TYPE;
    float decoRotationZ = 0.0f;

  private:
    void placeDecoration();
};
