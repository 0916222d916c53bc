/*
 * Turns the live state of level objects into "key=value" texts, with one function for each kind of
 * object. The functions cast the base reference without a check, so the caller must pair an object
 * with the function for its class. They replace whatever the output list held, while the small
 * helpers for pose, shuttle and path append to it. That is why the functions for moving things
 * clear the list first and then add the common fields before their own. No state is kept between
 * calls.
 */
#include "LevelActorFields.h"

#include "ActorReport.h"

#include "actors/Firefly.h"
#include "actors/Hedgehog.h"
#include "actors/Mole.h"
#include "actors/Owl.h"
#include "actors/PathPlatform.h"
#include "actors/Reindeer.h"
#include "actors/Rotator.h"
#include "actors/SecretArea.h"
#include "actors/Springboard.h"
#include "actors/Sweet.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"

namespace {

// The other formatters end here, so the shape of a field is decided in one place. The value is not
// escaped.
std::string actorField(const char* name, const std::string& value) {
    return std::string(name) + "=" + value;
}

std::string actorFlag(const char* name, bool bValue) {
    return actorField(name, bValue ? "1" : "0");
}

// The wide parameter takes state numbers and directions of narrower types without loss.
std::string actorInt(const char* name, int64_t value) {
    return actorField(name, std::to_string(value));
}

std::string actorNumber(const char* name, double value) {
    return actorField(name, formatNumber(value));
}

// Gives x and y under one key, joined by a comma; z is left out.
std::string actorPoint(const char* name, const V3& p) {
    return actorField(name, formatNumber(p.x) + "," + formatNumber(p.y));
}

// The pose every moving thing shares: where it is and how it is turned.
void addPose(const ZynObject& object, ActorFields& out) {
    out.push_back(actorPoint("pos", object.position));
    // Only the turn about z is reported.
    out.push_back(actorNumber("rot", object.rotation.z));
}

// Appends how far the shuttle has come, its direction and its countdown. Path followers and
// rotators share it, so a change here alters the fields of both.
void addShuttle(const Shuttle& shuttle, ActorFields& out) {
    out.push_back(actorNumber("alpha", shuttle.alpha));
    out.push_back(actorInt("dir", shuttle.dir));
    out.push_back(actorFlag("active", shuttle.bActivated));
    out.push_back(actorNumber("countdown", shuttle.endCountdown));
}

// Pose first, then shuttle, then the path flag; callers put their own fields after these.
void addFollower(const PathFollower& follower, ActorFields& out) {
    addPose(follower, out);
    addShuttle(follower.shuttle, out);
    out.push_back(actorFlag("onPath", follower.bOnPath));
}

} // namespace

void describeSpringboard(RyxBase& object, ActorFields& out) {
    auto& board = static_cast<Springboard&>(object);
    // Assigning the braced list drops any earlier content, so no clear is needed here. The squash
    // is the plate's vertical scale.
    out = {actorFlag("inside", board.bHeroInside), actorNumber("bounce", board.bounceTime),
           actorNumber("squash", board.plate.scale.y)};
}

void describeSwitch(RyxBase& object, ActorFields& out) {
    auto& lever = static_cast<Switch&>(object);
    out = {actorFlag("inside", lever.bHeroInside), actorFlag("on", lever.bOn),
           actorFlag("available", lever.bAvailable), actorNumber("countdown", lever.activationCountdown)};
}

void describeHint(RyxBase& object, ActorFields& out) {
    auto& hint = static_cast<TriggerHint&>(object);
    out = {actorFlag("inside", hint.bHeroInside), actorFlag("pending", hint.bPending),
           actorFlag("shown", hint.bShown)};
}

void describeTelescope(RyxBase& object, ActorFields& out) {
    out = {actorFlag("inside", static_cast<Telescope&>(object).bHeroInside)};
}

void describeSecretArea(RyxBase& object, ActorFields& out) {
    auto& secret = static_cast<SecretArea&>(object);
    out = {actorFlag("inside", secret.bHeroInside), actorFlag("found", secret.bFound)};
}

void describeSweet(RyxBase& object, ActorFields& out) {
    auto& sweet = static_cast<Sweet&>(object);
    out = {actorPoint("pos", sweet.position), actorInt("type", sweet.type)};
}

void describePathPlatform(RyxBase& object, ActorFields& out) {
    // Needed because addFollower only appends; without it a reused list would keep the fields of
    // the object described before.
    out.clear();
    addFollower(static_cast<PathPlatform&>(object), out);
}

void describeFirefly(RyxBase& object, ActorFields& out) {
    auto& firefly = static_cast<Firefly&>(object);
    out.clear();
    addFollower(firefly, out);
    out.push_back(actorNumber("flutter", firefly.animationPhase));
}

void describeHedgehog(RyxBase& object, ActorFields& out) {
    auto& hedgehog = static_cast<Hedgehog&>(object);
    out.clear();
    addFollower(hedgehog, out);
    out.push_back(actorNumber("walk", hedgehog.walkPhase));
    out.push_back(actorNumber("blink", hedgehog.nextBlinkTime));
}

void describeRotator(RyxBase& object, ActorFields& out) {
    auto& rotator = static_cast<Rotator&>(object);
    out.clear();
    // Pose and shuttle are added one by one here, not through addFollower, so a rotator has no
    // onPath field. The applied value stands beside the shuttle's alpha and lets the two be
    // compared.
    addPose(rotator, out);
    addShuttle(rotator.shuttle, out);
    out.push_back(actorNumber("applied", rotator.appliedAlpha));
}

void describeMole(RyxBase& object, ActorFields& out) {
    auto& mole = static_cast<Mole&>(object);
    // Reports the current value of the emergence, not the whole object behind it. No position is
    // given.
    out = {actorInt("state", mole.state), actorNumber("emergence", mole.emergence.current),
           actorNumber("pose", mole.poseTime)};
}

void describeOwl(RyxBase& object, ActorFields& out) {
    auto& owl = static_cast<Owl&>(object);
    // The point is that of the pupils, not of the owl itself.
    out = {actorInt("state", owl.state), actorPoint("pupils", owl.pupils.position),
           actorNumber("hoot", owl.nextHootTime)};
}

void describeReindeer(RyxBase& object, ActorFields& out) {
    auto& reindeer = static_cast<Reindeer&>(object);
    out = {actorInt("state", reindeer.state), actorNumber("head", reindeer.headAngle.current),
           actorNumber("turn", reindeer.nextTurnTime), actorNumber("call", reindeer.nextCallTime)};
}
