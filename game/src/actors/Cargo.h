#pragma once
#include "object/InterpolatedValue.h"
#include "object/InterpolatedVector.h"
#include "world/PhysObject.h"

#include <cstdint>

class Pocket;
class SantaBody;
class Xsect;

// The base of everything Santa carries. Carried, it follows its pocket (the physics point jumps with
// the pocket, the drawing eases after it) and the carrier draws it; free, it falls, bounces and comes
// to rest by a simple physics of its own. The subclass's tick calls one or the other.
class Cargo : public PhysObject {
    RYX_DECLARE_CLASS()

  public:
    static constexpr float COLLISION_SENSITIVITY = 0.75f;
    static constexpr float CARRY_EASE_SPEED = 4.0f;
    static constexpr int EASE_OUT = 3;
    static constexpr float GRAVITY = -1024.0f;
    static constexpr float MAX_SPEED = 1024.0f;
    static constexpr float FOOTSTEP_SPEED = 250.0f;
    static constexpr float REST_SPEED = 50.0f;
    static constexpr float BOUNCE_FACTOR = 0.4f;
    static constexpr float STEEP_ANGLE = 0.7853982f;
    static constexpr int USE_PRIORITY = 3;
    static constexpr uint32_t TOO_FAR_COLOUR = 0xffff0000;
    static constexpr float TOO_FAR_RISE = 64.0f;
    static constexpr double TOO_FAR_DURATION = 0.75;

    Cargo();

    // Attaches to a carrier's pocket, or with both null releases it where it is (kept on the carrier's
    // side of any wall between them).
    void carry(SantaBody* carrier, Pocket* newPocket);
    // Follows the pocket: physics point at once, drawn position and turn eased.
    void updateCarried(double time, double dt);
    // The pocket's physics point, drawn position and angle in the world; fatal without a carrier.
    void getCarriedParams(V3& outPhysPoint, V3& outDrawn, float& outAngle);
    // Falls, bounces and rests; carried along by the ground it rests on.
    void stepFree(double time, double dt);

    // Priority 3 when Santa can pick it up from here; in touch mode a tap out of his reach shows
    // "TOO FAR AWAY".
    bool queryUsable(float x, float y, float z, int* priority, float* distance) override;
    // After an edit the physics point follows the drawn position.
    void editorChanged() override;

    virtual bool canBePickedUp();
    // Called on every attach.
    virtual void onCarrierChanged();

    bool isCarried() const { return carriedBy != nullptr; }

    bool bLarge = false;
    float carryAngle = 0.0f;
    SantaBody* carriedBy = nullptr;
    V3 carryOffset;
    bool bMirrorWithCarrier = false;
    Pocket* pocket = nullptr;
    InterpolatedVector carryPosition{EASE_OUT, CARRY_EASE_SPEED};
    InterpolatedValue carryRotation{EASE_OUT, CARRY_EASE_SPEED, true};
    bool bCarryChanged = false;

  private:
    void releaseWhereItIs();
    void attachTo(SantaBody* carrier);
    void setDrawOrderPlaceShown(bool bShown);
    void followGround();
    void fall(double dt);
    void bounce(Xsect& query);
    bool queryUsableByTouch(V3 point, int* priority, float* distance);
    bool queryUsableByKeys(int* priority, float* distance);
    void showTooFarAway();
};

// An angle wrapped into (-pi, pi].
float wrapAngleSigned(float angle);
