#pragma once
#include "actors/Trigger.h"
#include "actors/TriggerUseTest.h"
#include "object/ObjectLink.h"

#include <array>
#include <cstdint>

class Sound;

// A lever or a one-use button: used by Santa (or entered, when automatic) it toggles its look,
// optionally shows its first target with the camera, then activates up to five targets, once per use.
// An automatic switch must be a one-use switch.
class Switch : public Trigger {
    RYX_DECLARE_CLASS()

  public:
    static constexpr UseReach REACH{2.0f, 3.0f};
    static constexpr int TARGET_COUNT = 5;
    // The first frame of "switch" of a lever; a one-use button has frames 0 and 1.
    static constexpr int LEVER_FRAMES = 2;
    // Targets move in the firing tick unless the camera shows them first.
    static constexpr double ACTIVATION_DELAY = 0.001;
    static constexpr double NO_COUNTDOWN = -1.0;
    static constexpr double DEFAULT_TRANSITION_DELAY = 1.0;
    static constexpr double DEFAULT_VIEW_DELAY = 1.0;
    static constexpr uint32_t ARROW_COLOUR = 0xff80ff00;

    Switch();

    // Trigger's; outside edit mode the use, the firing and the targets' countdown.
    void tick(double time, double dt) override;
    // ZynObject's, the skin, and the check that an automatic switch is a one-use one.
    void netPostReplicate() override;
    // Trigger's, then in edit mode an arrow to each target.
    void renderObject() override;
    // Trigger's, then "target1" to "target5", "pActivationSound", "bAutomatic", "bInvisible", "bOn",
    // "bOnceOnly", "bShowTarget", "transitionDelay" and "viewDelay".
    void addPropertiesTo(PropertyContainer* list) override;
    // Reach 2, hero range 3; not automatic, and a one-use switch only before its use.
    bool queryUsable(float x, float y, float z, int* priority, float* distance) override;

    // None when invisible, else the frame of "switch" by bOn and bOnceOnly.
    void refreshSkin();
    ZynObject* target(int index) const;

    std::array<ObjectLink, TARGET_COUNT> targets{ObjectLink(this), ObjectLink(this), ObjectLink(this),
                                                 ObjectLink(this), ObjectLink(this)};
    Sound* pActivationSound = nullptr;
    bool bAutomatic = false;
    bool bInvisible = false;
    bool bOn = false;
    bool bOnceOnly = false;
    bool bShowTarget = false;
    double activationCountdown = NO_COUNTDOWN;
    bool bAvailable = true;
    double transitionDelay = DEFAULT_TRANSITION_DELAY;
    double viewDelay = DEFAULT_VIEW_DELAY;

  private:
    bool shouldFire();
    void fire();
    void showFirstTarget();
    void countDown(double dt);
    void activateTargets();
    void activateTarget(ZynObject& other);
};
