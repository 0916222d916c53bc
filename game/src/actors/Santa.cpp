/*
 * Runs Santa frame by frame: tick turns input into velocity, moves the physics point, lets the
 * hull query correct the move, then poses the figure and checks timers, sweets and hazards.
 * TickNotes hands what one step learns to the later ones, so the order of the steps matters.
 * Dying, the camera move and the respawn are states: onStateChange does the entry work of each,
 * which also schedules the next one. Cargo sits in the pockets made by SantaBody, and the arm
 * lifts have to be kept in step with what the pockets hold.
 */
#include "actors/Santa.h"

#include "actors/ActorSettings.h"
#include "actors/Cargo.h"
#include "actors/Pocket.h"
#include "actors/SantaPocketTable.h"
#include "actors/Sweet.h"
#include "app/Colours.h"
#include "audio/RyxAudio.h"
#include "audio/Sound.h"
#include "core/ErrorManager.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/FixedCamera.h"
#include "level/FollowCamera.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/LevelAccess.h"
#include "level/WaypointCamera.h"
#include "object/ChildIterator.h"
#include "render/GlintEffect.h"
#include "render/RyxGraphics.h"
#include "render/SmokeEffect.h"
#include "util/MathUtils.h"
#include "util/Random.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Xsect.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

BasicLink* createSanta() {
    return new Santa;
}

constexpr int AREA_SLOW = 1;
constexpr int AREA_WATER = 2;
constexpr int AREA_MUD = 3;
// Type 3 is both mud and the first deadly type: Santa moves in it by MUD_MOVEMENT and also dies
// there, unless he is invulnerable at that moment.
constexpr int AREA_DEADLY_FIRST = 3;
constexpr int AREA_DEADLY_LAST = 5;
constexpr double JUMP_GLINT_LIFETIME = 2.0;
constexpr int JUMP_GLINT_COUNT = 10;
constexpr int RESPAWN_SMOKE_COUNT = 15;
constexpr int RESPAWN_GLINT_COUNT = 25;
constexpr double RESPAWN_GLINT_LIFETIME = 1.0;
constexpr float RESPAWN_SMOKE_MIN_SCALE = 0.5f;
constexpr float RESPAWN_SMOKE_MAX_SCALE = 1.5f;
constexpr double RESPAWN_SMOKE_MIN_AGE_RATE = 0.75;
constexpr double RESPAWN_SMOKE_MAX_AGE_RATE = 1.5;
constexpr int LIFT_SOUNDS = 6;
constexpr int HEAVY_SOUNDS = 2;
constexpr int LAUGH_SOUNDS = 2;

Sound* findSound(const std::u16string& name) {
    return FIND_RESOURCE(Sound, name);
}

// Gives null both without a segment and for a segment without a hull, so callers need to test only
// the result.
ZynObject* segmentOwner(HullSegment* segment) {
    return segment && segment->pHull ? segment->pHull->getOwner() : nullptr;
}

Hull* hullOf(HullSegment* segment) {
    return segment ? segment->pHull : nullptr;
}

// Towards 0 by step, never past it.
float towardsZero(float value, float step) {
    // The limit at 0 keeps a step larger than the value from reversing it: 30 with step 50 gives
    // 0, not -20.
    if (value > 0.0f) {
        return std::max(0.0f, value - step);
    }
    return std::min(0.0f, value + step);
}

} // namespace

RuntimeClass Santa::classRecord(0x061505d7u, &SantaBody::classRecord, createSanta);

Santa::Santa() {
    bUndeletable = true;
    bUnduplicatable = true;
    bHasInvXform = true;
}

void Santa::netPostReplicate() {
    ZynObject::netPostReplicate();
    // The pockets have to exist before the first tick outside edit mode, because tryPickup uses
    // them without a null test.
    createPockets();
    pLevelList = requireGameController(u"Santa::netPostReplicate")->santaList;
    if (isEditMode()) {
        return;
    }
    setStateDelayed(STATE_ALIVE, 0.0);
    // True only if the zero delay has already taken effect inside the call; otherwise respawnPoint
    // keeps its value.
    if (state == STATE_ALIVE) {
        respawnPoint = physPoint.position;
    }
}

// tick refreshes the link only after the move, so a reader earlier in the tick gets the area found
// on the tick before.
Area* Santa::getCurrentArea() const {
    return static_cast<Area*>(currentArea.target);
}

Santa::Movement Santa::movementFor(const Area* area) {
    // No area counts as type 0. Types without a case of their own, among them the deadly 4 and 5,
    // get normal movement.
    switch (area ? area->areaType : 0) {
    case AREA_SLOW:
        return AREA1_MOVEMENT;
    case AREA_WATER:
        return WATER_MOVEMENT;
    case AREA_MUD:
        return MUD_MOVEMENT;
    default:
        return NORMAL_MOVEMENT;
    }
}

void Santa::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    GameController& GC = *requireGameController(u"Santa::tick");
    TickNotes notes;
    notes.movement = movementFor(getCurrentArea());
    prevVelocity = velocity;
    // Taken before rideGround, so the swept path includes the distance the ground carried him, and
    // jump can measure how fast that ground rises.
    physPoint.oldPosition = physPoint.position;
    bWalking = false;
    // resolveCollisions may replace the standing segment, so touchGround needs this copy to tell a
    // new hull from the old one.
    notes.groundAtStart = getStandingOn();
    rideGround(notes);
    if (GC.state != GameController::STATE_PLAYING) {
        bControllable = false;
    }
    if (state == STATE_ALIVE && bControllable) {
        readControls(GC, notes, dt);
    }
    // This step asks only for the alive state, not for bControllable, so picking up and dropping
    // do not wait for the controls.
    if (state == STATE_ALIVE) {
        useOrDrop(GC);
    }
    // Only x is capped; the speed of a jump or a fall is not limited here.
    velocity.x = std::clamp(velocity.x, -notes.movement.topSpeed, notes.movement.topSpeed);
    brake(notes, dt);
    // The tick of a jump goes without gravity, so its first step uses the full speed: 768 over
    // 0.01 s is 7.68 units up.
    if (!notes.bJumped) {
        velocity.y += notes.movement.gravity * static_cast<float>(dt);
    }
    lastVelocity = velocity;
    // Grows on every tick, standing or not; respondToHit sets it back to 0 on ground contact later
    // in the same tick.
    airTime += dt;
    // Has to stand after readControls and before the collision and timer steps: those may clear
    // the flag again, which takes the controls away on the next tick.
    bControllable = true;
    physPoint.position = physPoint.position + velocity * static_cast<float>(dt);
    resolveCollisions(notes);
    pose(time, dt);
    touchGround(notes);
    // Looked up at the corrected position, for checkDangerArea below and for the movement values
    // of the next tick.
    currentArea.link(findArea());
    runTimers(dt);
    if (state == STATE_ALIVE) {
        collectSweets();
        checkDangerArea();
    }
    // Tested again because checkDangerArea may have ended the alive state in between.
    if (state == STATE_ALIVE) {
        checkFallOut();
    }
}

void Santa::rideGround(TickNotes& notes) {
    HullSegment* ground = getStandingOn();
    if (!ground) {
        return;
    }
    // standingLocal is his place in the owner's own space, so converting it back each tick makes
    // him follow an owner that moves or turns.
    if (ZynObject* owner = segmentOwner(ground)) {
        physPoint.position = owner->local2world(standingLocal);
    }
    // Reset before readControls, so a jump asked for on this tick counts as the first one.
    jumpCount = 0;
    // The walk direction is the unit vector along the slope: angle 0 gives (1, 0), angle 0.5 about
    // (0.88, 0.48). Without ground the horizontal default of TickNotes stays.
    const float a = ground->getWorldAngle();
    notes.walkDirection = {std::cos(a), std::sin(a), 0.0f};
}

Santa::TouchButtons Santa::readTouchButtons(GameController& GC) {
    TouchButtons buttons;
    const ContextHud* hud = GC.contextHUD;
    if (!hud) {
        return buttons;
    }
    buttons.bLeft = hud->leftButton && hud->leftButton->bPressed;
    buttons.bRight = hud->rightButton && hud->rightButton->bPressed;
    buttons.bJump = hud->jumpButton && hud->jumpButton->bPressed;
    return buttons;
}

void Santa::readControls(GameController& GC, TickNotes& notes, double dt) {
    TouchButtons buttons;
    // The touch buttons count only while useCandidatePriority is 0; the configured controls are
    // read in any case.
    if (GC.useCandidatePriority == 0) {
        buttons = readTouchButtons(GC);
    }
    const bool bRight = isControlDown(GameConfiguration::RIGHT) || buttons.bRight;
    const bool bLeft = isControlDown(GameConfiguration::LEFT) || buttons.bLeft;
    // Right wins when both directions are held.
    if (bRight) {
        facing = 1;
        velocity = velocity + notes.walkDirection * (notes.movement.acceleration * static_cast<float>(dt));
        // Pushing against his own motion leaves bForward false, so brake helps him turn. On flat
        // ground with normal movement and dt 0.01, -300 becomes -270 by acceleration and then -245
        // by braking.
        notes.bForward = velocity.x > 0.0f;
    } else if (bLeft) {
        facing = -1;
        velocity = velocity - notes.walkDirection * (notes.movement.acceleration * static_cast<float>(dt));
        notes.bForward = velocity.x < 0.0f;
    }
    if (bRight || bLeft) {
        bWalking = true;
    }
    // The touch button reports being held, not a fresh press, so it asks again on each tick;
    // bAllowed is what limits the jumps.
    const bool bAsked = isControlHit(GameConfiguration::FIRE) || buttons.bJump;
    // The first jump stays open for JUMP_WINDOW seconds after the last ground contact, so it still
    // works just past a ledge. The cheat adds one in the air, after which jumpCount is 2 and bars
    // another until he stands again.
    const bool bAllowed = (jumpCount == 0 && airTime < JUMP_WINDOW) || (jumpCount == 1 && GC.airJumpCheat);
    if (bAsked && bAllowed) {
        jump(notes, dt);
    }
}

void Santa::jump(TickNotes& notes, double dt) {
    playForced(u"santaJump");
    velocity.y = notes.movement.jumpSpeed;
    if (getStandingOn()) {
        // The physics point has moved since oldPosition only by riding the ground, so this is the
        // ground's upward speed. A lift of 2 units in 0.01 s is 200, and a normal jump then starts
        // at 968. Sinking ground takes nothing away.
        const float rise = (physPoint.position.y - physPoint.oldPosition.y) / static_cast<float>(dt);
        if (rise > 0.0f) {
            velocity.y = std::min(rise + notes.movement.jumpSpeed, MAX_JUMP_SPEED);
        }
    }
    ++jumpCount;
    notes.bForward = true;
    notes.bJumped = true;
    // Only the jump in the air gets the extra sound and the glints.
    if (jumpCount > 1) {
        playForced(u"magicHat");
        if (RyxBase* effects = effectsList()) {
            effects->addChild(new GlintEffect(JUMP_GLINT_COUNT, physPoint.position.x, physPoint.position.y,
                                              physPoint.position.z, 1.0f, 100.0f, kThreeHalfPi, kPi,
                                              COLOUR_WHITE, 1.0 / JUMP_GLINT_LIFETIME));
        }
    }
}

void Santa::useOrDrop(GameController& GC) {
    // Pickup goes first. Use means drop only when nothing was picked up and the candidate is Santa
    // himself, which queryUsable offers while he carries something.
    if (tryPickup() || GC.useCandidate.target != this) {
        return;
    }
    if (dropAll()) {
        playForced(u"santaDrop");
    }
}

void Santa::brake(const TickNotes& notes, double dt) {
    HullSegment* ground = getStandingOn();
    // In the air, on walls, while speeding up and on the tick of a jump he keeps his speed.
    if (!ground || std::fabs(ground->getWorldAngle()) > WALL_ANGLE || notes.bForward || notes.bJumped) {
        return;
    }
    const float step = notes.movement.braking * static_cast<float>(dt);
    velocity.x = towardsZero(velocity.x, step);
    // Walking along a slope has a vertical part too, so y is braked with x.
    velocity.y = towardsZero(velocity.y, step);
}

// The query lives only in this scope: dropping cargo later in the tick runs queries of its own.
void Santa::resolveCollisions(TickNotes& notes) {
    const V3 from = physPoint.oldPosition;
    const V3 to = physPoint.position;
    Xsect query(from.x, from.y, from.z, to.x, to.y, to.z, Xsect::FLAG_HERO | Xsect::FLAG_CONTACT_HULLS);
    query.gatherHulls();
    // Each hit goes back to the query through handleHit, on every path of respondToHit, before the
    // next one is looked for.
    while (query.checkHits()) {
        respondToHit(query, notes);
    }
    // Touching walls without any ground takes the controls away for the next tick, so he can
    // neither push on along the wall nor jump from it then.
    if (notes.walls > 0 && notes.grounds == 0) {
        bControllable = false;
    }
    if (notes.hits == 0) {
        setStandingOn(nullptr);
        // Short gaps between contacts keep the walking pose; it ends only after more than 0.1 s
        // without ground.
        if (airTime > WALK_AIR_TIME) {
            bWalking = false;
        }
    }
}

void Santa::respondToHit(Xsect& query, TickNotes& notes) {
    HullSegment* segment = query.final_hs;
    Hull* hull = hullOf(segment);
    // A contact hull does not hold him up: he passes through, its owner is told, and the early
    // return keeps it out of the hit counts and the standing segment.
    if (hull && hull->hullType == Hull::TYPE_CONTACT) {
        query.handleHit(XSECT_PASS);
        if (ZynObject* owner = hull->getOwner()) {
            owner->onHeroCollision(this, query);
        }
        return;
    }
    const float a = segment->getWorldAngle();
    // Steeper than 45 degrees either way is a wall.
    const bool bWall = std::fabs(a) > WALL_ANGLE;
    ++(bWall ? notes.walls : notes.grounds);
    const float normalAngle = a + kHalfPi;
    // The speed along the segment's normal, taken before the response changes velocity. Falling at
    // 600 onto flat ground gives -600, beyond IMPACT_SPEED, so impactFlag is set for the pose. The
    // last hit of the tick decides what touchGround hears.
    notes.lastDn = velocity.x * std::cos(normalAngle) + velocity.y * std::sin(normalAngle);
    if (std::fabs(notes.lastDn) > IMPACT_SPEED) {
        impactFlag = 1.0f;
    }
    // Sliding keeps only the part of the velocity along the segment: (300, -200) on a flat floor
    // becomes (300, 0). On ground without sideways speed he stops dead instead, so gravity does
    // not make him creep down a slope; on a wall he slides regardless.
    if (velocity.x != 0.0f || bWall) {
        query.handleHit(XSECT_SLIDE);
        const V3 d{std::cos(a), std::sin(a), 0.0f};
        velocity = d * (velocity.x * d.x + velocity.y * d.y);
    } else {
        query.handleHit(XSECT_STOP);
        velocity = {};
    }
    physPoint.position = query.destWorld;
    setStandingOn(segment);
    // Only ground restarts airTime. A wall still becomes the standing segment, so rideGround
    // clears jumpCount on it, but the jump window goes on running out.
    if (!bWall) {
        airTime = 0.0;
    }
    ++notes.hits;
}

void Santa::touchGround(const TickNotes& notes) {
    HullSegment* ground = getStandingOn();
    ZynObject* owner = segmentOwner(ground);
    if (!owner) {
        return;
    }
    const V3 below = physPoint.position - V3(0.0f, 1.0f, 0.0f);
    // The owner is told on every tick he stands on it, not just on landing.
    owner->onHeroStandsOn(this, physPoint.position, below);
    owner->onHeroTouch();
    const Area* area = getCurrentArea();
    // Any area silences the landing sounds except one of type AREA_SLOW; being in no area does
    // not.
    const bool bQuietArea = area && area->areaType != AREA_SLOW;
    // Crossing segments of one hull is no landing. Coming from the air is one, since groundAtStart
    // is then null and differs from the hull now under him.
    const bool bSameHull = hullOf(notes.groundAtStart) == hullOf(ground);
    if (std::fabs(notes.lastDn) > FOOTSTEP_SPEED && !bQuietArea && !bSameHull) {
        playFootstep(owner->material);
        // Landing at 1200 plays both the footstep and the impact sound, at 600 only the footstep.
        if (std::fabs(notes.lastDn) > IMPACT_SOUND_SPEED) {
            playForced(u"santaImpact");
        }
    }
}

void Santa::runTimers(double dt) {
    blinkTime = std::max(0.0, blinkTime - dt);
    stunTime = std::max(0.0, stunTime - dt);
    // Runs after tick has given control back, so any stun left over blocks the next tick's
    // controls.
    if (stunTime > 0.0) {
        bControllable = false;
    }
    if (laughTime > 0.0) {
        laughTime -= dt;
        // The laugh waits until the time since the last sweet runs out, so a streak is judged
        // once, at its end, and then starts over.
        if (laughTime <= 0.0) {
            if (sweetStreak >= LAUGH_STREAK) {
                playForced(formatString(u"santaHahaha%d", randomNext() % LAUGH_SOUNDS));
            }
            sweetStreak = 0;
        }
    }
}

void Santa::raiseStunTimer(double seconds) {
    // A new stun never shortens a longer one: with 2 s left, a request for 1 s changes nothing.
    stunTime = std::max(stunTime, seconds);
}

void Santa::playForced(const std::u16string& name) {
    playSound(FIND_RESOURCE(Sound, name), true);
}

void Santa::addCameraView(Camera* view) {
    // Takes ownership: without a waypoint camera to receive it, the view is deleted here. Callers
    // must finish setting it up before the call.
    std::unique_ptr<Camera> owned(view);
    GameController* GC = requireGameController(u"Santa::onStateChange");
    if (GC->contextGame && GC->contextGame->waypointCamera()) {
        GC->contextGame->waypointCamera()->addChild(owned.release());
    }
}

RyxBase* Santa::effectsList() {
    GameController* GC = findGameController();
    return isDetailHigh() && GC ? GC->fgEffectsList : nullptr;
}

bool Santa::queryUsable(float x, float y, float z, int* priority, float* distance) {
    bool bUsable = false;
    const bool bTouch = ryx->pRyxInput && ryx->pRyxInput->inputMode == RyxInput::INPUT_MODE_TOUCH;
    for (Pocket* pocket : pockets) {
        Cargo* cargo = pocket ? pocket->getCargo() : nullptr;
        if (!cargo) {
            continue;
        }
        const float r = cargo->boundsRadius * cargo->collisionSensitivity;
        // Without touch any carried cargo will do. A tap has to fall within twice the cargo's
        // collision radius, so r = 30 accepts taps up to 60 away.
        if (!bTouch || V3(x, y, z).isWithinRadius(cargo->boundsCentre, 2 * r)) {
            bUsable = true;
            break;
        }
    }
    // The outputs are written only on success; on false the caller's values stay.
    if (bUsable) {
        *priority = USE_PRIORITY;
        *distance = 0.0f;
    }
    return bUsable;
}

bool Santa::tryPickup() {
    bool bAllEmpty = true;
    for (Pocket* pocket : pockets) {
        bAllEmpty = bAllEmpty && !pocket->getCargo();
    }
    // A small cargo needs the large pocket empty and at least one of the two side pockets free.
    const bool bSmallFits =
        !pockets[kSantaLargePocket]->getCargo() &&
        (!pockets[kSantaLeftPocket]->getCargo() || !pockets[kSantaRightPocket]->getCargo());
    GameController* GC = requireGameController(u"Santa::tryPickup");
    auto* cargo = dynamic_cast<Cargo*>(GC->useCandidate.target);
    // The candidate can be something else, Santa himself included; only cargo that lies in the
    // present list goes further.
    if (!cargo || cargo->parent != GC->presentList || !cargo->canBePickedUp()) {
        return false;
    }
    // Without room everything is put down, not just one piece: with two small presents in hand,
    // taking a third drops both.
    if ((cargo->bLarge && !bAllEmpty) || (!cargo->bLarge && !bSmallFits)) {
        dropAll();
    }
    pickupCargo(cargo);
    return true;
}

// Besides choosing, this raises the arms, so call it only for a cargo that is about to be carried.
Pocket* Santa::choosePocket(Cargo* cargo) {
    if (cargo->bLarge) {
        leftArmLift.setTarget(1.0f);
        rightArmLift.setTarget(1.0f);
        bCarryingLarge = true;
        return pockets[kSantaLargePocket];
    }
    const bool bLeftEmpty = !pockets[kSantaLeftPocket]->getCargo();
    const bool bRightEmpty = !pockets[kSantaRightPocket]->getCargo();
    bool bLeft = false;
    if (bLeftEmpty && bRightEmpty) {
        // With both sides free, cargo in front goes to the right pocket and cargo behind to the
        // left. Facing 1 at x 100, a cargo at x 80 is behind him and goes left.
        bLeft = position.x > cargo->position.x ? facing > 0 : facing <= 0;
    } else {
        bLeft = bLeftEmpty;
    }
    (bLeft ? leftArmLift : rightArmLift).setTarget(1.0f);
    return pockets[bLeft ? kSantaLeftPocket : kSantaRightPocket];
}

void Santa::pickupCargo(Cargo* cargo) {
    // Cleared first, because choosePocket sets it only for a large cargo.
    bCarryingLarge = false;
    Pocket* pocket = choosePocket(cargo);
    RYX_ASSERT_AS(u"Santa::pickupCargo", pocket != NULL);
    cargo->carry(this, pocket);
    const uint32_t r = randomNext();
    if (pocket->bLarge) {
        playForced(formatString(u"santaHeavy%d", r % HEAVY_SOUNDS));
    } else {
        playForced(formatString(u"santaLift%d", r % LIFT_SOUNDS));
    }
}

void Santa::armRule() {
    // A large cargo needs both arms, so neither may sink while it is held, although the side
    // pockets are empty.
    if (pockets[kSantaLargePocket]->getCargo()) {
        return;
    }
    if (!pockets[kSantaLeftPocket]->getCargo()) {
        leftArmLift.setTarget(0.0f);
    }
    if (!pockets[kSantaRightPocket]->getCargo()) {
        rightArmLift.setTarget(0.0f);
    }
}

bool Santa::dropAll() {
    bool bReleased = false;
    for (Pocket* pocket : pockets) {
        if (Cargo* cargo = pocket ? pocket->getCargo() : nullptr) {
            cargo->carry(nullptr, nullptr);
            bReleased = true;
        }
    }
    // Has to follow the releases, since armRule lowers an arm only when it finds the pocket empty.
    armRule();
    return bReleased;
}

void Santa::dropCargo(Cargo* cargo) {
    cargo->carry(nullptr, nullptr);
    armRule();
}

bool Santa::isNear(const Renderable* object, float radius) {
    // The head's position is relative to the figure, so it is converted to world space before the
    // distance is measured.
    return object->position.isWithinRadius(position, radius) ||
           object->position.isWithinRadius(local2world(head.position), radius);
}

bool Santa::touches(Renderable* object) {
    return collide(object) || head.collide(object);
}

bool Santa::isVulnerable() {
    const GameController* GC = requireGameController(u"Santa::isVulnerable");
    // The blink after a respawn and a running stun both protect him, as does the cheat.
    return !GC->invulnerabilityCheat && state == STATE_ALIVE && blinkTime <= 0.0 && stunTime <= 0.0;
}

void Santa::checkDangerArea() {
    const Area* area = getCurrentArea();
    if (!area || area->areaType < AREA_DEADLY_FIRST || area->areaType > AREA_DEADLY_LAST || !isVulnerable()) {
        return;
    }
    // Replaces his velocity with a push straight away from the area's position.
    velocity = (position - area->position).normalize() * DEATH_PUSH_SPEED;
    setStateDelayed(STATE_DYING, 0.0);
}

void Santa::checkFallOut() {
    // y grows upwards, so he dies once he is below the bottom edge. isVulnerable is not asked:
    // neither blink, stun nor cheat helps here.
    if (requireGameController(u"Santa::checkFallOut")->playingArea.bottom > position.y) {
        setStateDelayed(STATE_DYING, 0.0);
    }
}

void Santa::collectSweets() {
    GameController* GC = requireGameController(u"Santa::collectSweets");
    if (!GC->sweetList) {
        return;
    }
    for (ChildIterator it(GC->sweetList, 0); !it.bDone; it.next()) {
        auto* sweet = dynamic_cast<Sweet*>(static_cast<RyxBase*>(it.current));
        // A sweet taken stays in the list until the tree's next pass: it counts once.
        if (!sweet || sweet->bPendingDelete || !sweet->bVisible || !touches(sweet)) {
            continue;
        }
        sweet->pickup();
        // The first sweet only opens the time window and is not counted, so LAUGH_STREAK of 5
        // takes six sweets, each soon enough after the one before.
        if (laughTime > 0.0) {
            ++sweetStreak;
        }
        laughTime = SWEET_STREAK_TIME;
    }
}

void Santa::onStateChange() {
    // The states follow one another: dying lasts 3 s, the camera move 1 s, and the respawn leads
    // to alive without delay.
    switch (state) {
    case STATE_DYING:
        startDying();
        break;
    case STATE_AWAITING_RESPAWN:
        moveCameraToRespawnPoint();
        break;
    case STATE_RESPAWNING:
        respawn();
        break;
    default:
        break;
    }
}

void Santa::startDying() {
    RyxAudio* audio = ryx->pRyxAudio.get();
    if (audio && audio->pMusic) {
        // The music stays dimmed until respawn fades it back to full volume.
        audio->fadeMusic(MUSIC_DIM_VOLUME, MUSIC_DIM_TIME);
    }
    findSound(u"soundLose")->play();
    playForced(u"santaDie");
    dropAll();
    showDeadFace();
    ++requireGameController(u"Santa::onStateChange")->runStats.livesLost;
    setStateDelayed(STATE_AWAITING_RESPAWN, DYING_TIME);
}

void Santa::moveCameraToRespawnPoint() {
    const auto viewWidth =
        static_cast<float>(ryx->pRyxGraphics ? ryx->pRyxGraphics->fovWidth : RyxGraphics::FOV_WIDTH);
    // The depth scales with the view width: a width of 1000 gives -650.
    auto* view = new FixedCamera(respawnPoint.x, respawnPoint.y, RESPAWN_CAMERA_DEPTH * viewWidth);
    view->duration = RESPAWN_CAMERA_TIME;
    addCameraView(view);
    findSound(u"santaSpawn")->play();
    // The same time as the view's duration, so the respawn begins as the camera view ends.
    setStateDelayed(STATE_RESPAWNING, RESPAWN_CAMERA_TIME);
}

void Santa::respawn() {
    // Without this, rideGround would pull him back to the hull he died on during the next tick.
    setStandingOn(nullptr);
    blinkTime = RESPAWN_BLINK_TIME;
    physPoint.position = physPoint.oldPosition = respawnPoint;
    velocity = {};
    showLivingFace();
    RyxAudio* audio = ryx->pRyxAudio.get();
    if (audio && audio->pMusic) {
        audio->fadeMusic(1.0f, MUSIC_RESTORE_TIME);
    }
    auto* follow = new FollowCamera;
    follow->duration = RESPAWN_CAMERA_TIME;
    addCameraView(follow);
    if (RyxBase* effects = effectsList()) {
        // The effects start one body radius above the respawn point, which is a physics point
        // below the figure's middle.
        const V3 p = respawnPoint + V3(0.0f, bodyRadius, 0.0f);
        effects->addChild(new SmokeEffect(RESPAWN_SMOKE_COUNT, p.x, p.y, p.z, 50.0f, 150.0f, 0.0f, kTwoPi,
                                          RESPAWN_SMOKE_MIN_SCALE, RESPAWN_SMOKE_MAX_SCALE, COLOUR_WHITE,
                                          RESPAWN_SMOKE_MIN_AGE_RATE, RESPAWN_SMOKE_MAX_AGE_RATE));
        effects->addChild(new GlintEffect(RESPAWN_GLINT_COUNT, p.x, p.y, p.z, 50.0f, 100.0f, 0.0f, kTwoPi,
                                          COLOUR_WHITE, 1.0 / RESPAWN_GLINT_LIFETIME));
    }
    findSound(u"santaHohoho")->play();
    setStateDelayed(STATE_ALIVE, 0.0);
}
