#pragma once
#include "world/SkinDeformer.h"

#include <cstdint>

// A string of blinking lights: a skinned path drawn with "xmas_cord:0" (repeating at its own scale),
// carrying totalLength / lightSeparation bulbs that divide it into equal pieces, none at the ends.
// The bulbs are remade after a load and after every edit, in world positions; they blink and draw
// only while the cord is in view.
class LightCord : public SkinDeformer {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float DEFAULT_SEPARATION = 25.0f;
    // The cord's length per mesh cross-section after an edit.
    static constexpr float LENGTH_PER_SECTION = 20.0f;
    // Bulbs on one cord: one every 25 units of a cord 25000 long.
    static constexpr LevelLimit BULB_LIMIT{u"bulbs", 0, 1024};

    LightCord();

    // ZynObject's, then the bulbs while in view.
    void tick(double time, double dt) override;
    // BezierPath's, the settings, then the bulbs.
    void netPostReplicateGlobal() override;
    // BezierPath's drawing (the mesh and editor marks), then the bulbs while in view.
    void renderObject() override;
    // The length, the settings, deformSegments from the length, then the bulbs.
    void editorChanged() override;
    // SkinDeformer's, then "lightSeparation", "lightColor" and a second "construct".
    void addPropertiesTo(PropertyContainer* list) override;

    // Replicated; local_construct lays the cord as long as "xmas_cord:0".
    void construct();
    void local_construct();
    // Remakes the bulbs along the cord; none without a mesh, or when the spacing gives no whole count;
    // a count beyond BULB_LIMIT is clamped into it.
    void rebuildBulbs();
    // The whole quotient of a length by a divisor, or 0 (with a log line) when it is not a count.
    static int32_t wholeCount(float length, float divisor, const char16_t* what);

    RyxBase bulbs;
    float lightSeparation = DEFAULT_SEPARATION;
    uint32_t lightColor = 0;
};
