/*
 * Turns Santa's use of a switch, or his entry when it is automatic, into a delayed activation of
 * its targets. In play each tick runs in a fixed order: Trigger::tick renews bHeroInside,
 * shouldFire reads it, fire flips the state and starts activationCountdown, and countDown runs it
 * out and activates the targets. The countdown is what joins firing to activation, so a camera
 * move can be fitted in between. bAvailable records that the switch has fired, which matters only
 * for one-use switches.
 */
#include "actors/Switch.h"

#include "actors/LookAway.h"
#include "actors/Santa.h"
#include "actors/Telescope.h"
#include "actors/TriggerWatch.h"
#include "audio/Sound.h"
#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/PropertyBool.h"
#include "object/PropertyContainer.h"
#include "object/PropertyDouble.h"
#include "object/PropertyPointer.h"
#include "object/PropertyReference.h"
#include "render/Skin.h"
#include "util/StringUtils.h"

namespace {
BasicLink* createSwitch() {
    return new Switch;
}
} // namespace

RuntimeClass Switch::classRecord(0xca411e92u, &Trigger::classRecord, createSwitch);

Switch::Switch() = default;

void Switch::addPropertiesTo(PropertyContainer* list) {
    Trigger::addPropertiesTo(list);
    for (int i = 0; i < TARGET_COUNT; ++i) {
        // The names count from 1 and the slots from 0, so "target1" is target(0), the one the
        // camera shows and the activation sound plays on.
        list->addChild(new PropertyReference<ZynObject>(formatString(u"target%d", i + 1), 0,
                                                        &targets[static_cast<size_t>(i)]));
    }
    list->addChild(new PropertyPointer(u"pActivationSound", Property::RESOURCE,
                                       reinterpret_cast<RyxBase**>(&pActivationSound), &Sound::classRecord));
    list->addChild(new PropertyBool(u"bAutomatic", 0, &bAutomatic));
    list->addChild(new PropertyBool(u"bInvisible", 0, &bInvisible));
    list->addChild(new PropertyBool(u"bOn", 0, &bOn));
    list->addChild(new PropertyBool(u"bOnceOnly", 0, &bOnceOnly));
    list->addChild(new PropertyBool(u"bShowTarget", 0, &bShowTarget));
    list->addChild(new PropertyDouble(u"transitionDelay", 0, &transitionDelay));
    list->addChild(new PropertyDouble(u"viewDelay", 0, &viewDelay));
}

// There is no range check and the cast is unchecked: index must be 0 to 4, and a linked object
// must be a ZynObject.
ZynObject* Switch::target(int index) const {
    return static_cast<ZynObject*>(targets[static_cast<size_t>(index)].target);
}

void Switch::refreshSkin() {
    if (bInvisible) {
        setSkin(nullptr);
        return;
    }
    // A one-use button shows frame 0 when off and 1 when on; a lever shows 2 and 3.
    const int frame = (bOn ? 1 : 0) + (bOnceOnly ? 0 : LEVER_FRAMES);
    setSkin(FIND_RESOURCE(Skin, formatString(u"switch:%d", frame)));
}

void Switch::netPostReplicate() {
    ZynObject::netPostReplicate();
    refreshSkin();
    if (!bAutomatic || bOnceOnly) {
        return;
    }
    // The editor makes switches with any flags; the level check waits for play.
    if (isEditMode()) {
        RYX_LOG_AS(u"Switch::netPostReplicate", u"Switch %d is automatic but not one-use.", objectUID);
        return;
    }
    // Reached only with bOnceOnly false, so this reports every automatic lever found in play.
    RYX_ASSERT_AS(u"Switch::netPostReplicate", bOnceOnly);
}

void Switch::tick(double time, double dt) {
    Trigger::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    if (shouldFire()) {
        fire();
    }
    // Runs in the firing tick too: with a dt of 0.016 the delay of 0.001 falls to -0.015 at once,
    // and the targets are activated without waiting a tick.
    countDown(dt);
}

bool Switch::shouldFire() {
    // Touch input lets Santa use the switch from outside its zone; otherwise he has to be inside.
    // A lever ignores bAvailable and can fire again.
    if ((bOnceOnly && !bAvailable) || !(isTouchInputMode() || bHeroInside)) {
        return false;
    }
    if (!isSantaReady(findSanta(u"Switch::tick"))) {
        return false;
    }
    // An automatic switch still needs him inside, even with touch input. Any other fires only
    // while it is the controller's current use candidate.
    return (bAutomatic && bHeroInside) || requireGameController(u"Switch::tick")->useCandidate.target == this;
}

void Switch::fire() {
    // Flipped first, because the skin, the watch and the choice of sound below all go by the new
    // state.
    bOn = !bOn;
    refreshSkin();
    activationCountdown = ACTIVATION_DELAY;
    bAvailable = false;
    if (TriggerWatch* watch = triggerWatch()) {
        watch->onFire(*this, bOn);
    }
    if (target(0) && bShowTarget) {
        // Must follow the setting of activationCountdown above, which it replaces with the longer
        // camera delay.
        showFirstTarget();
    }
    if (!bInvisible) {
        const char16_t* name = bOnceOnly ? u"switchButton" : bOn ? u"switchRaise" : u"switchLower";
        playSound(FIND_RESOURCE(Sound, name), false);
    }
}

void Switch::showFirstTarget() {
    if (Santa* santa = findSanta(u"Switch::tick")) {
        const V3 centre = target(0)->boundsCentre;
        // Aims at the middle of the target's bounds, not its position, and views it from the
        // default depth whatever the target's own z.
        lookAway(*this, *santa, {centre.x, centre.y, defaultEyeDepth()}, transitionDelay, viewDelay,
                 u"Switch::tick");
    }
    // The targets wait as long as the camera's transition takes, so that they act when it has
    // arrived.
    activationCountdown = transitionDelay;
}

void Switch::countDown(double dt) {
    // Below zero means idle. The step that crosses zero activates the targets, and the value then
    // stays negative, so one firing activates them once. A value of exactly zero waits for the
    // next tick.
    if (activationCountdown < 0.0) {
        return;
    }
    activationCountdown -= dt;
    if (activationCountdown < 0.0) {
        activateTargets();
    }
}

// Empty slots are skipped. The activation sound is played by the first target, so without one it
// is not heard, though the other targets still act.
void Switch::activateTargets() {
    if (ZynObject* first = target(0)) {
        activateTarget(*first);
        if (pActivationSound) {
            first->playSound(pActivationSound, false);
        }
    }
    for (int i = 1; i < TARGET_COUNT; ++i) {
        if (ZynObject* other = target(i)) {
            activateTarget(*other);
        }
    }
}

void Switch::activateTarget(ZynObject& other) {
    if (TriggerWatch* watch = triggerWatch()) {
        // Told before the call, so the watch sees the target as it was before activation.
        watch->onActivate(*this, other);
    }
    other.activate();
}

void Switch::renderObject() {
    Trigger::renderObject();
    if (!isEditMode()) {
        return;
    }
    for (int i = 0; i < TARGET_COUNT; ++i) {
        if (const ZynObject* other = target(i)) {
            drawEditorArrow(position.x, position.y, position.z, other->position.x, other->position.y,
                            other->position.z, ARROW_COLOUR);
        }
    }
}

bool Switch::queryUsable(float x, float y, float z, int* priority, float* distance) {
    // An automatic switch is never offered for use, and a one-use switch no longer once it has
    // fired.
    const bool bUsable = !bAutomatic && (!bOnceOnly || bAvailable);
    return TriggerUseTest(*this, REACH).query(bUsable, {x, y, z}, priority, distance);
}
