/*
 * Samples points along the walkable segments of a running level and plays the game from each to
 * find those Santa cannot leave. standPoints() collects the points in their owners' frames,
 * leaving out those inside solid outlines, and probe() takes that list. For a point it restores
 * the level's play state, sets what Santa carries and makes up to three attempts, one key each,
 * placing him anew before each attempt. The attempts run real game frames with injected key
 * events, so Santa, the controller and the set of held keys are shared state that carries over
 * from one attempt to the next unless it is reset.
 */
#include "StuckProbe.h"

#include "LevelHarness.h"
#include "actors/Home.h"
#include "actors/Present.h"
#include "actors/Santa.h"
#include "app/MyGlobal.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "net/ReplicationRole.h"
#include "net/RoleScope.h"
#include "object/RyxBase.h"
#include "records/GameConfiguration.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"

#include <ryx/platform/DirectInput.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// Farther than this from the point, Santa has left it.
constexpr float LEAVE_DISTANCE = 16.0f;
// A point this near an outline stands on it, not inside it.
constexpr float OUTLINE_TOLERANCE = 0.5f;

// The class record is checked at run time before the cast, so a node of another class gives null.
// The node itself must not be null.
template <class T> T* childAs(BasicLink* node) {
    auto* object = static_cast<RyxBase*>(node);
    return object->getClass()->isKindOf(&T::classRecord) ? static_cast<T*>(object) : nullptr;
}

// Hulls without an owner are passed over, so visitors may use getOwner() without a test. A
// controller with no hull list has nothing to visit.
void forEachHull(GameController& controller, const std::function<void(Hull&)>& visit) {
    for (BasicLink* node = controller.hullList ? controller.hullList->firstChild : nullptr; node;
         node = node->next) {
        Hull* hull = childAs<Hull>(node);
        if (hull && hull->getOwner() && hull->hullType != Hull::TYPE_CONTACT) {
            visit(*hull);
        }
    }
}

// Visitors may dereference both vertices, since a segment lacking either is passed over.
void forEachSegment(Hull& hull, const std::function<void(HullSegment&)>& visit) {
    for (BasicLink* node = hull.segments.firstChild; node; node = node->next) {
        HullSegment* segment = childAs<HullSegment>(node);
        if (segment && segment->getV1() && segment->getV2()) {
            visit(*segment);
        }
    }
}

// A loop: every segment has a segment before and after it.
bool isClosed(Hull& hull) {
    bool bClosed = hull.segments.firstChild != nullptr;
    forEachSegment(
        hull, [&](HullSegment& segment) { bClosed = bClosed && segment.prevSegment && segment.nextSegment; });
    return bClosed;
}

// The point is projected onto the line and the projection clamped to the segment. For a = (0,0), b
// = (10,0) and p = (13,4), t is 1.3, clamped to 1, and the distance from (10,0) is 5. A segment of
// no length keeps t at 0 and so measures from a.
float distanceToSegment(V3 a, V3 b, V3 p) {
    const V3 d = b - a;
    const float lengthSquared = d.x * d.x + d.y * d.y;
    const float t = lengthSquared > 0.0f
                        ? std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / lengthSquared, 0.0f, 1.0f)
                        : 0.0f;
    return std::hypot(a.x + d.x * t - p.x, a.y + d.y * t - p.y);
}

// Whether the solid side of a closed outline holds the point (its own frame) away from the outline
// itself: the inside of a loop wound clockwise (normals outward), the outside of one wound the other
// way (the level's boundary).
bool onSolidSide(Hull& hull, V3 p) {
    bool bInside = false;
    bool bOnOutline = false;
    float twiceArea = 0.0f;
    forEachSegment(hull, [&](HullSegment& segment) {
        const V3 a = segment.getV1()->vertex;
        const V3 b = segment.getV2()->vertex;
        bOnOutline = bOnOutline || distanceToSegment(a, b, p) < OUTLINE_TOLERANCE;
        // The sum is twice the signed area, negative for a clockwise loop. The square (0,0),
        // (0,10), (10,10), (10,0) gives -200, and (5,5) crosses one edge to its right, so it is
        // inside and solid.
        twiceArea += a.x * b.y - b.x * a.y;
        // Counts crossings of a ray towards positive x. The two y tests differ only when the edge
        // spans the ray, which rules out a horizontal edge and thus a division by zero, and counts
        // a vertex shared by two edges consistently.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            bInside = !bInside;
        }
    });
    return !bOnOutline && (twiceArea < 0.0f ? bInside : !bInside);
}

int primaryKey(const GameConfiguration& configuration, GameConfiguration::KeyBindingIndex index) {
    return configuration.keyBindings[static_cast<size_t>(index)].primary;
}

} // namespace

// The level must have a controller and a hero, as both are dereferenced here. The santa reference
// is taken from the controller member, so controller must stay declared before santa in the class.
StuckProbe::StuckProbe(HeadlessGame& game, ContextLevelManager& runner, const Settings& settings)
    : game(game), runner(runner), settings(settings), controller(*controllerOf(*runner.server)),
      santa(*static_cast<Santa*>(controller.findHero())) {
    const GameConfiguration& configuration = game.game->configuration;
    keyLeft = primaryKey(configuration, GameConfiguration::LEFT);
    keyRight = primaryKey(configuration, GameConfiguration::RIGHT);
    keyJump = primaryKey(configuration, GameConfiguration::FIRE);
    cargo = chooseCargo();
}

Present* StuckProbe::chooseCargo() {
    Present* chosen = nullptr;
    for (BasicLink* node = controller.presentList->firstChild; node; node = node->next) {
        Present* present = childAs<Present>(node);
        // A sack is held only until the first other present turns up: sack, A, B gives A.
        if (present && (!chosen || (chosen->bIsSack && !present->bIsSack))) {
            chosen = present;
        }
    }
    if (!chosen) {
        return nullptr;
    }
    std::set<int32_t> addresses;
    for (BasicLink* node = controller.homeList->firstChild; node; node = node->next) {
        if (Home* home = childAs<Home>(node)) {
            addresses.insert(home->homeAddress);
        }
    }
    // Counts down to an address that no home has. With homes at -1 and -2 the present gets -3.
    int32_t nowhere = -1;
    while (addresses.count(nowhere)) {
        --nowhere;
    }
    chosen->deliveryAddress = nowhere;
    return chosen;
}

std::vector<StuckProbe::StandPoint> StuckProbe::standPoints() {
    RoleScope scope(runner.server.get(), nullptr);
    std::vector<StandPoint> points;
    // place() puts Santa's position at the point plus physPointOffset, so taking the offset off
    // here compares that position with the bottom of the playing area.
    const float bottom = controller.playingArea.bottom - santa.physPointOffset.y;
    forEachHull(controller, [&](Hull& hull) {
        ZynObject* owner = hull.getOwner();
        forEachSegment(hull, [&](HullSegment& segment) {
            if (std::fabs(segment.getWorldAngle()) > Santa::WALL_ANGLE) {
                return;
            }
            const V3 a = segment.getV1()->vertex;
            const V3 b = segment.getV2()->vertex;
            // The length is measured in the world because the step is in world units, while the
            // points themselves are interpolated in the owner's frame.
            const float length = (owner->local2world(b) - owner->local2world(a)).length();
            // Rounding up keeps the spacing at or below the step. A length of 20 with a step of 8
            // gives 3 intervals and 4 points, both ends included. A segment of no length still
            // gets one interval.
            const int steps = std::max(1, static_cast<int>(std::ceil(length / settings.step)));
            for (int i = 0; i <= steps; ++i) {
                const V3 local = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
                const V3 world = owner->local2world(local);
                if (world.y >= bottom && !insideSolid(segment, world)) {
                    points.push_back({&segment, local});
                }
            }
        });
    });
    return points;
}

bool StuckProbe::insideSolid(const HullSegment& own, V3 world) {
    bool bSolid = false;
    forEachHull(controller, [&](Hull& hull) {
        // The point's own hull is skipped because the point lies on its outline, and open hulls
        // because they enclose nothing. The walk cannot be stopped early, so bSolid turns the
        // remaining visits into no-ops.
        if (!bSolid && &hull != own.pHull && isClosed(hull)) {
            bSolid = onSolidSide(hull, hull.getOwner()->world2local(world));
        }
    });
    return bSolid;
}

std::vector<StuckProbe::Finding> StuckProbe::probe(const std::vector<StandPoint>& points) {
    std::vector<Finding> findings;
    RoleScope scope(runner.server.get(), nullptr);
    for (bool bCarrying : {false, true}) {
        if (bCarrying && !cargo) {
            break;
        }
        for (const StandPoint& point : points) {
            keepPlaying();
            carry(bCarrying);
            // The first attempt that succeeds ends the tests for this point, so a stuck point
            // costs the full time three times over.
            if (!leaves(point, keyRight) && !leaves(point, keyLeft) && !leaves(point, keyJump)) {
                // Worked out after the attempts, so for an owner that moves this is where the
                // point is now, not where it was when sampled.
                const V3 world = point.segment->pHull->getOwner()->local2world(point.local);
                findings.push_back({world, point.segment, bCarrying});
            }
        }
    }
    hold({});
    return findings;
}

// The level stays in play, a bonus level's countdown full.
void StuckProbe::keepPlaying() {
    if (controller.state != GameController::STATE_PLAYING) {
        controller.gotoState(GameController::STATE_PLAYING, 0.0);
    }
    controller.bonusTimeLeft = static_cast<float>(controller.parTime);
}

// probe() stops before carrying when there is no cargo, so the pointer needs no test here. A
// present still in hand from the previous point is kept.
void StuckProbe::carry(bool bCarrying) {
    if (!bCarrying) {
        santa.dropAll();
    } else if (!cargo->isCarried() && cargo->canBePickedUp()) {
        santa.pickupCargo(cargo);
    }
}

bool StuckProbe::leaves(const StandPoint& point, int key) {
    place(point);
    hold({});
    // One frame runs with no key down, so the key that follows is a new press even if the last
    // attempt used the same one.
    frame();
    if (hasLeft(point)) {
        return true;
    }
    hold({key});
    // With the defaults, 2 seconds at 1/32 make 64 frames with the key held, after the one
    // without.
    for (double t = 0.0; t < settings.seconds; t += settings.dt) {
        frame();
        if (hasLeft(point)) {
            hold({});
            return true;
        }
    }
    hold({});
    return false;
}

// As if he had just landed there: alive, still, standing on the segment, free to act.
void StuckProbe::place(const StandPoint& point) {
    // A death in the previous attempt must be undone here, or hasLeft() would report success at
    // once.
    santa.state = santa.stateGoto = Santa::STATE_ALIVE;
    santa.stateLeft = 0.0;
    santa.stunTime = 0.0;
    santa.velocity = {};
    santa.jumpCount = 0;
    santa.airTime = 0.0;
    santa.bControllable = true;
    const V3 world = point.segment->pHull->getOwner()->local2world(point.local);
    // Both positions are set alike, so no displacement from the last attempt remains between them.
    santa.physPoint.position = santa.physPoint.oldPosition = world;
    santa.setStandingOn(point.segment);
    santa.position = world + santa.physPointOffset;
    santa.update();
}

bool StuckProbe::hasLeft(const StandPoint& point) {
    if (santa.state != Santa::STATE_ALIVE) {
        return true;
    }
    // The point is converted again on each call, so being carried along by a moving owner does not
    // count as leaving.
    const V3 world = point.segment->pHull->getOwner()->local2world(point.local);
    return (santa.physPoint.position - world).length() > LEAVE_DISTANCE;
}

// Sends events for the differences only: going from left to jump releases left, then presses jump.
// held must match what was injected, or a key would stay down or never be pressed.
void StuckProbe::hold(const std::set<int>& keys) {
    for (int code : held) {
        if (!keys.count(code)) {
            platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
        }
    }
    for (int code : keys) {
        if (!held.count(code)) {
            platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
        }
    }
    held = keys;
}

// A frame leaves no role current; the level's is made current again.
void StuckProbe::frame() {
    game.frame(settings.dt);
    ReplicationRole::setCurrent(runner.server.get());
}
