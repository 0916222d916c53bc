#pragma once
#include "actors/Trigger.h"
#include "actors/TriggerUseTest.h"
#include "render/Renderable.h"

#include <cstdint>

// A telescope Santa can use: the camera glides to `lookAt`, rests there and glides back to him, while
// he stands still. Its tube points at the place it shows; in the editor A aims it at the pointer.
class Telescope : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr UseReach REACH{2.0f, 3.0f};
    static constexpr double DEFAULT_TRANSITION_DELAY = 1.0;
    static constexpr double DEFAULT_VIEW_DELAY = 1.0;
    static constexpr int KEY_A = 30;
    static constexpr uint32_t ARROW_COLOUR = 0xffffff00;

    // The skins "telescope:0" and, for the tube at the skin's anchor, "telescope:1"; lookAt at the
    // default eye depth.
    Telescope();

    // Trigger's; outside edit mode the view sequence when Santa uses it.
    void tick(double time, double dt) override;
    // A sets lookAt's x and y to the pointer; else Trigger's.
    bool handleEvent(Event& event) override;
    // ZynObject's, then the tube aims at lookAt.
    void netPostReplicate() override;
    // ZynObject's; the tube takes the telescope's world matrix as its parent.
    void update() override;
    // Trigger's, the tube, and in edit mode an arrow to lookAt.
    void renderObject() override;
    // Trigger's, then "lookAt", "transitionDelay" and "viewDelay".
    void addPropertiesTo(PropertyContainer* list) override;
    // Reach 2, hero range 3, always usable.
    bool queryUsable(float x, float y, float z, int* priority, float* distance) override;

    Renderable tube;
    V3 lookAt;
    double transitionDelay = DEFAULT_TRANSITION_DELAY;
    double viewDelay = DEFAULT_VIEW_DELAY;

  private:
    void showView(Santa& santa);
    // lookAt's depth; one on or behind the scene is seen from the default depth instead.
    float viewDepth() const;
};

// The default eye depth of a camera: minus half the field of view's width, halved toward zero.
float defaultEyeDepth();
