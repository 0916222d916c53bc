/*
 * Drives a present through its states: waiting at its start, in play once carried, then ruined or
 * flying to its house. Tick detects the events and onStateChange carries out what entering a state
 * requires. Ruin is temporary: after RUIN_TIME debris is left behind and the present goes back to
 * its start to wait again. Delivery counts at the start of the flight, and the present is marked
 * for deletion at its end. The sack uses the same course but flies to the sleigh.
 */
#include "actors/Present.h"

#include "actors/ActorSettings.h"
#include "actors/Home.h"
#include "actors/PresentRuin.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "app/Colours.h"
#include "app/Global.h"
#include "audio/Sound.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/LevelAccess.h"
#include "object/ChildIterator.h"
#include "object/PropertyContainer.h"
#include "object/PropertyInt.h"
#include "render/GlintEffect.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "util/MathUtils.h"
#include "util/StringUtils.h"
#include "world/Area.h"
#include "world/EditorProxy.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

BasicLink* createPresent() {
    return new Present;
}

constexpr int GLINT_MAX_COUNT = 20;
constexpr float GLINT_COUNT_FADE = 15.0f;
constexpr int CENTRED_TEXT = 0x14;

Skin* findSkin(const std::u16string& name) {
    return FIND_RESOURCE(Skin, name);
}

int areaTypeAt(const V3& point) {
    // Type 0 stands for a point in no area.
    const Area* area = findAreaAt(point.x, point.y, point.z);
    return area ? area->areaType : 0;
}

} // namespace

RuntimeClass Present::classRecord(0x1f838ac1u, &Cargo::classRecord, createPresent);

Present::Present() {
    bMirrorWithCarrier = true;
    setStateDelayed(STATE_WAITING, 0.0);
}

void Present::setKindSkins(int kind) {
    // Kind 3 takes "presents:3", "presentsRuined:3" and "presentsGhosts:3". The ghost gets its
    // skin once, in netPostReplicate, so a kind set after that doesn't reach it.
    normalSkin = findSkin(formatString(u"presents:%d", kind));
    ruinedSkin = findSkin(formatString(u"presentsRuined:%d", kind));
    ghostSkin = findSkin(formatString(u"presentsGhosts:%d", kind));
    setSkin(normalSkin);
}

void Present::addPropertiesTo(PropertyContainer* list) {
    Cargo::addPropertiesTo(list);
    list->addChild(new PropertyInt(u"deliveryAddress", 0, &deliveryAddress));
}

Renderable* Present::getGhost() const {
    return static_cast<Renderable*>(ghost.target);
}

void Present::setGhostHidden(bool bHidden) {
    if (Renderable* shadow = getGhost()) {
        shadow->bHidden = bHidden;
    }
}

void Present::netPostReplicate() {
    ZynObject::netPostReplicate();
    // The place and angle held now are where resetToSpawn returns the present after each ruin.
    spawnRotation = rotation.z;
    spawnPoint = physPoint.position;
    GameController* GC = requireGameController(u"Present::netPostReplicate");
    pLevelList = GC->presentList;
    setSkin(normalSkin);
    setTagFrame();
    // A repeated call keeps the existing ghost, so a present has one at most.
    if (getGhost()) {
        return;
    }
    auto* shadow = new Renderable;
    shadow->position = normalSkin ? normalSkin->anchor : V3();
    shadow->setSkin(ghostSkin);
    shadow->color = color;
    shadow->bHidden = true;
    ghost.link(shadow);
    if (GC->ghostList) {
        GC->ghostList->addChild(shadow);
    }
    update();
}

// A number without a frame of "tag" gets no tag (the sack never shows one).
void Present::setTagFrame() {
    const auto* tags = static_cast<Texture*>(ryx->pResourceManager->find(false, u"tag"));
    // With 12 skins in "tag", addresses 0 to 11 have a frame. Negative numbers are ruled out
    // before the cast to an unsigned type.
    const bool bFrame =
        tags && deliveryAddress >= 0 && static_cast<size_t>(deliveryAddress) < tags->skins.size();
    if (bFrame) {
        tag.setSkin(tags->skins[static_cast<size_t>(deliveryAddress)]);
        return;
    }
    tag.setSkin(nullptr);
    if (!bIsSack) {
        RYX_LOG_AS(u"Present::netPostReplicate", u"Present %d has no tag for house %d.", objectUID,
                   deliveryAddress);
    }
}

void Present::update() {
    Cargo::update();
    // The tag is placed in world coordinates, so it must be worked out again whenever the present
    // moves.
    tag.position = local2world(tagOffset);
    tag.update();
    if (Renderable* shadow = getGhost()) {
        shadow->setMatrixB(&xform);
        shadow->update();
    }
}

bool Present::canBePickedUp() {
    return !isCarried() && (state == STATE_WAITING || state == STATE_IN_PLAY);
}

void Present::onCarrierChanged() {
    // The first pick-up starts play. Dropping the present later leaves it in play, where it can be
    // ruined or delivered.
    if (state == STATE_WAITING) {
        setStateDelayed(STATE_IN_PLAY, 0.0);
    }
}

void Present::tick(double time, double dt) {
    ZynObject::tick(time, dt);
    if (isEditMode()) {
        return;
    }
    switch (state) {
    case STATE_WAITING:
        // A waiting present that nobody carries gets no physics step, so it stays exactly where
        // the level put it.
        if (isCarried()) {
            updateCarried(time, dt);
        }
        break;
    case STATE_IN_PLAY:
        tickInPlay(time, dt);
        break;
    case STATE_RUINED:
        stepFree(time, dt);
        break;
    case STATE_FLYING:
        tickFlight(time, dt);
        break;
    default:
        break;
    }
}

// A present leaves play at most once a tick: the checks after a change are skipped.
void Present::tickInPlay(double time, double dt) {
    if (isCarried()) {
        updateCarried(time, dt);
        setGhostHidden(true);
    } else {
        stepFree(time, dt);
        // Shown before the ruin check, because a ruin found there goes through onStateChange,
        // which hides the ghost again.
        setGhostHidden(false);
        if (checkRuinWhileResting()) {
            return;
        }
    }
    if (checkRuinByArea()) {
        return;
    }
    checkDelivery();
}

bool Present::checkRuinWhileResting() {
    if (!getStandingOn()) {
        return false;
    }
    const int type = areaTypeAt(physPoint.position);
    const bool bBelow = requireGameController(u"Present::tick")->playingArea.bottom > position.y;
    // These tests need something underfoot: deadly ground, or a resting place below the playing
    // area, doesn't ruin a present still falling through.
    if (bBelow || type == AREA_THORNS || type == AREA_DEADLY) {
        setStateDelayed(STATE_RUINED, 0.0);
    }
    // A switch with no delay happens at once, so state already shows a ruin made above.
    return state != STATE_IN_PLAY;
}

bool Present::checkRuinByArea() {
    const int type = areaTypeAt(physPoint.position);
    // Unlike the resting check, this also ruins a present that is carried or in the air. The
    // stateGoto test keeps a ruin already on its way from being started again.
    if ((type == AREA_WATER || type == AREA_MUD || type == AREA_THORNS) && stateGoto != STATE_RUINED) {
        setStateDelayed(STATE_RUINED, 0.0);
    }
    return state != STATE_IN_PLAY;
}

void Present::checkDelivery() {
    GameController* GC = requireGameController(u"Present::tick");
    if (!GC->homeList) {
        return;
    }
    for (ChildIterator it(GC->homeList, 0); !it.bDone; it.next()) {
        auto* home = dynamic_cast<Home*>(static_cast<RyxBase*>(it.current));
        // The number must match as well as the touch, and the search ends at the first such house,
        // since the present has then left play.
        if (home && home->homeAddress == deliveryAddress && collide(home)) {
            deliver(home);
            return;
        }
    }
}

void Present::tickFlight(double time, double dt) {
    flightPath.tick(time, dt);
    flightSpin.tick(time, dt);
    flightScale.tick(time, dt);
    flightProgress.tick(time, dt);
    // The arc is added on top of the straight path: nothing at either end, FLIGHT_HEIGHT halfway
    // and about 0.71 of it a quarter of the way.
    const float h = std::sin(kPi * flightProgress.current) * FLIGHT_HEIGHT;
    position = flightPath.current + V3(0.0f, h, 0.0f);
    rotation = {0.0f, 0.0f, flightSpin.current};
    scale = flightScale.current;
    update();
    // The update above has placed the tag but not scaled it, so the tag needs its own update after
    // taking the shrinking scale.
    tag.scale = scale;
    tag.update();
    if (!isDetailHigh()) {
        return;
    }
    glintTime += dt;
    if (glintTime < glintPeriod) {
        return;
    }
    glintTime = 0.0;
    const float v = flightProgress.current;
    GameController* GC = requireGameController(u"Present::tick");
    if (GC->fgEffectsList) {
        // Glints dwindle along the flight: 20 with sizes 100 and 200 at the start, 12 with 57.5
        // and 120 halfway, 5 with 15 and 40 at the end.
        GC->fgEffectsList->addChild(new GlintEffect(static_cast<int>(GLINT_MAX_COUNT - GLINT_COUNT_FADE * v),
                                                    position.x, position.y, position.z, 100.0f - 85.0f * v,
                                                    200.0f - 160.0f * v, 0.0f, kTwoPi, COLOUR_WHITE, 1.0));
    }
}

void Present::deliver(Home* home) {
    GameController* GC = requireGameController(u"Present::deliver");
    // Santa gives the present up before its position is read as the start of the flight.
    if (isCarried()) {
        if (auto* santa = dynamic_cast<Santa*>(GC->findHero())) {
            santa->dropCargo(this);
        }
    }
    flightPath.current = flightPath.start = flightPath.target = position;
    flightPath.progress = 0.0f;
    if (bIsSack) {
        flightPath.setTarget(GC->findSleigh()->position + V3(SACK_SEAT_X, SACK_SEAT_Y, 0.0f));
        flightSpin.setValue(rotation.z);
        // One full turn backwards brings the sack to rest at the angle it started with.
        flightSpin.setTarget(rotation.z - kTwoPi);
        flightScale.current = flightScale.start = flightScale.target = {1.0f, 1.0f, 1.0f};
    } else {
        flightPath.setTarget(home->local2world(home->deliveryPoint));
        flightSpin.setValue(rotation.z);
        flightSpin.setTarget(PRESENT_FLIGHT_TURNS * kTwoPi);
        flightScale.current = flightScale.start = scale;
        // The present shrinks to nothing in x and y as it reaches the door; z keeps its scale.
        flightScale.target = {0.0f, 0.0f, 1.0f};
    }
    // The scale's target was assigned directly, so its progress has to be put back to the start by
    // hand.
    flightScale.progress = 0.0f;
    flightProgress.setValue(0.0f);
    flightProgress.setTarget(1.0f);
    // Flying begins at once, then the end is scheduled. In the other order the immediate switch
    // would displace the pending delivery.
    setStateDelayed(STATE_FLYING, 0.0);
    setStateDelayed(STATE_DELIVERED, FLIGHT_TIME);
    countDelivery();
    FIND_RESOURCE(Sound, u"stardust")->play();
}

void Present::countDelivery() {
    LevelStats& run = requireGameController(u"Present::deliver")->runStats;
    // With 5 needed and 2 extra, deliveries 1 to 5 raise the first count and 6 and 7 the second;
    // an eighth raises neither but still earns points.
    if (run.presentsDelivered < run.presentsNeeded) {
        ++run.presentsDelivered;
    } else if (run.extraPresentsDelivered < run.extraPresents) {
        ++run.extraPresentsDelivered;
    }
    // The sum is made in 64 bits so that it can't overflow before the floor of 0 is applied.
    run.points = static_cast<int32_t>(std::max<int64_t>(0, int64_t{run.points} + DELIVERY_POINTS));
}

void Present::onStateChange() {
    // Every change hides the ghost; tickInPlay shows it again while the present lies loose.
    setGhostHidden(true);
    switch (state) {
    case STATE_WAITING:
        setSkin(normalSkin);
        update();
        break;
    case STATE_RUINED:
        ruin();
        break;
    case STATE_RESETTING:
        // The debris copies the ruined skin and the present's place, so it must be made before the
        // reset moves the present and waiting restores the normal skin.
        leaveDebris();
        resetToSpawn();
        setStateDelayed(STATE_WAITING, 0.0);
        break;
    case STATE_DELIVERED:
        finishDelivery();
        break;
    default:
        break;
    }
}

void Present::ruin() {
    GameController* GC = findGameController();
    // A missing controller is tolerated here: the present is still ruined, but without the drop
    // from Santa or the count.
    if (isCarried() && GC) {
        if (auto* santa = dynamic_cast<Santa*>(GC->findHero())) {
            santa->dropCargo(this);
        }
    }
    setSkin(ruinedSkin);
    update();
    playSound(FIND_RESOURCE(Sound, u"presentRuin"), true);
    if (GC) {
        ++GC->runStats.presentsRuined;
    }
    setStateDelayed(STATE_RESETTING, RUIN_TIME);
}

void Present::leaveDebris() {
    const std::u16string function = u"Present::onStateChange";
    GameController* GC = requireGameController(function);
    auto* debris = new PresentRuin;
    registerNewObject(debris, function);
    debris->construct();
    debris->rpcNetPostReplicate();
    debris->rpcNetPostReplicateGlobal();
    debris->color = color;
    debris->setup(pSkin, &position, &rotation, &scale, nullptr, nullptr);
    debris->bringAbove(this);
    GC->objectList->rpcAddChild(debris);
}

void Present::resetToSpawn() {
    // Both points move together, so the jump home isn't left as a difference between the old and
    // the new position.
    physPoint.position = physPoint.oldPosition = spawnPoint;
    position = spawnPoint + physPointOffset;
    rotation.z = spawnRotation;
    update();
    scale = {1.0f, 1.0f, 1.0f};
    update();
    velocity = {};
    // The support it was ruined on is forgotten along with its speed.
    setStandingOn(nullptr);
}

void Present::finishDelivery() {
    if (bIsSack) {
        if (auto* sleigh =
                dynamic_cast<Sleigh*>(requireGameController(u"Present::onStateChange")->findSleigh())) {
            // The sleigh learns of the sack only when the flight ends.
            sleigh->bHasSack = true;
        }
    }
    bPendingDelete = true;
    // The ghost is a separate object in its own list, so it has to be marked for deletion too.
    if (Renderable* shadow = getGhost()) {
        shadow->bPendingDelete = true;
    }
}

void Present::renderObject() {
    Cargo::renderObject();
    // The tag is left off the sack, a ruined present and a number for which setTagFrame found no
    // frame.
    if (!bIsSack && state != STATE_RUINED && tag.pSkin) {
        tag.render();
    }
    if (isEditMode() && global && global->fontLarge) {
        global->fontLarge->drawText(boundsCentre.x, boundsCentre.y, boundsCentre.z, COLOUR_WHITE,
                                    CENTRED_TEXT, formatString(u"%d", deliveryAddress));
    }
}
