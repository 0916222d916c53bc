/*
 * Fills a fixture's level with one fixed arrangement of platforms, creatures, sweets and triggers
 * for scene tests. buildActorLevel prepares the ground, places the sleigh and Santa, then calls
 * the helpers from a fixed sequence, so objects are added in the same order each time. Helpers
 * mostly set an object's fields before handing it to the fixture, and make a path before the
 * object that links to it. The optional odd cases come last and leave the order of the others
 * unchanged.
 */
#include "support/ActorLevel.h"

#include "actors/Hedgehog.h"
#include "actors/Mole.h"
#include "actors/Owl.h"
#include "actors/PathPlatform.h"
#include "actors/Present.h"
#include "actors/PresentKind.h"
#include "actors/Rotator.h"
#include "actors/Santa.h"
#include "actors/SecretArea.h"
#include "actors/Sleigh.h"
#include "actors/Springboard.h"
#include "actors/Sweet.h"
#include "actors/SweetPath.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"
#include "object/ChildIterator.h"
#include "object/RuntimeClassManager.h"
#include "support/LevelFixture.h"
#include "world/BezierPath.h"
#include "world/BezierVertex.h"

#include <utility>
#include <vector>

namespace {

constexpr int kActorLevelSnow = 5;
constexpr float kActorLevelPlatformSpeed = 0.25f;
constexpr float kActorLevelPathRise = 200.0f;
constexpr float kActorLevelSweetRowHalf = 200.0f;
constexpr int32_t kActorLevelSweetCount = 3;
constexpr int32_t kActorLevelSweetType = 2;
constexpr int32_t kActorLevelSweetDelta = 4;
constexpr int32_t kActorLevelLoneSweetType = 12;

// Each point with its tangent, set after every point is in (adding one resets the tangents before it).
void addPathPoints(BezierPath& path, const std::vector<std::pair<V3, V3>>& points) {
    for (const auto& [point, tangent] : points) {
        path.addPoint(point.x, point.y, point.z);
    }
    auto point = points.begin();
    // Walks points and vertices side by side and stops at the shorter list. The cast relies on the
    // path holding nothing but vertices there.
    for (ChildIterator it(&path.vertices, 0); !it.bDone && point != points.end(); it.next(), ++point) {
        static_cast<BezierVertex*>(it.current)->setTangent(point->second);
    }
    // Called last, once both points and tangents have their final values.
    path.editorChanged();
}

void addAutomaticHint(LevelFixture& fixture, V3 position, const char16_t* textId) {
    auto* hint = new TriggerHint;
    hint->hintTextID = textId;
    fixture.add(hint, position);
}

void addPlatformOnPath(LevelFixture& fixture) {
    auto* path = fixture.add<BezierPath>({-1800, 0, 0});
    // A third of the rise, 200 / 3 = 66.7, at both ends: the spacing at which a cubic Bezier curve
    // runs straight and at even speed.
    const V3 tangent{0, kActorLevelPathRise / 3, 0};
    // Points are relative to the path, so the first one, (0,0,0), lies at x -1800, where the
    // platform is placed too.
    addPathPoints(*path, {{{0, 0, 0}, tangent}, {{0, kActorLevelPathRise, 0}, tangent}});
    auto* platform = new PathPlatform;
    platform->pPath.link(path);
    // Leaves the platform at rest until the lever linked below sets it going.
    platform->shuttle.bActivated = false;
    platform->shuttle.bOnceOnly = true;
    platform->shuttle.speed = kActorLevelPlatformSpeed;
    fixture.add(platform, {-1800, 0, 0});
    auto* lever = new Switch;
    lever->targets[0].link(platform);
    fixture.add(lever, {-2000, 0, 0});
}

// The lone sweet's kind is clamped to the frames of "sweets" as it is made, as the editor's would be.
void addSweets(LevelFixture& fixture) {
    auto* row = new SweetPath;
    // Counting from 2 in steps of 4, three sweets name the kinds 2, 6 and 10.
    row->sweetInstances = kActorLevelSweetCount;
    row->sweetType = kActorLevelSweetType;
    row->sweetTypeDelta = kActorLevelSweetDelta;
    fixture.add(row, {1000, 100, 0});
    // The row is 400 long, so a third is 133.3, which spreads the curve evenly as on the
    // platform's path.
    const V3 tangent{2 * kActorLevelSweetRowHalf / 3, 0, 0};
    addPathPoints(*row,
                  {{{-kActorLevelSweetRowHalf, 0, 0}, tangent}, {{kActorLevelSweetRowHalf, 0, 0}, tangent}});
    auto* sweet = new Sweet;
    sweet->type = kActorLevelLoneSweetType;
    fixture.add(sweet, {1000, 300, 0});
}

void addMoleWithPresent(LevelFixture& fixture) {
    fixture.add<Mole>({3000, 0, 0});
    const uint32_t classId = kPresentKinds[0].classId;
    // The kind's class is found by its id at run time, so it must be registered and derive from
    // Present; neither is checked here.
    auto* present = static_cast<Present*>(RuntimeClassManager::getInstance().findById(classId)->factory());
    // A delay of 0 asks for the state without waiting, before the present joins the level at the
    // mole's own position.
    present->setStateDelayed(Present::STATE_IN_PLAY, 0.0);
    fixture.add(present, {3000, 0, 0});
}

void addFaults(LevelFixture& fixture, Telescope& telescope) {
    fixture.add<Hedgehog>({-3800, 0, 0});
    // Gets no points, so the platform linked to it has nowhere to travel.
    auto* empty = fixture.add<BezierPath>({-3900, 100, 0});
    auto* platform = new PathPlatform;
    platform->pPath.link(empty);
    fixture.add(platform, {-3900, 100, 0});
    auto* mole = new Mole;
    mole->inTime = 0.0;
    mole->outTime = 0.0;
    fixture.add(mole, {3800, 0, 0});
    // Changes the telescope already in the level, which is why it is passed in. Its target moves
    // from depth -400 to 0.
    telescope.lookAt.z = 0.0f;
}

} // namespace

void buildActorLevel(LevelFixture& fixture, const ActorLevelOptions& options) {
    // The fixture's own ground goes first, so the snow box, with its top at y 0, is what
    // everything stands on.
    fixture.removeGround();
    fixture.addBox(-4000, -100, 4000, 0, kActorLevelSnow);
    LevelFixture::place(fixture.sleigh(), {3500, 0, 0});
    LevelFixture::place(fixture.santa(), options.hero);
    fixture.add<Springboard>({-3000, 0, 0});
    addPlatformOnPath(fixture);
    addAutomaticHint(fixture, {-1000, 0, 0}, u"HINTJUMP");
    addAutomaticHint(fixture, {-950, 0, 0}, u"HINTAPPLEJUMP");
    // Kept in a variable because the odd cases at the end still adjust it.
    auto* telescope = new Telescope;
    telescope->lookAt = {0, 2000, -400};
    fixture.add(telescope, {0, 0, 0});
    fixture.add<SecretArea>({150, 0, 0});
    addSweets(fixture);
    fixture.add<Owl>({2030, 40, 0});
    addMoleWithPresent(fixture);
    fixture.add<Rotator>({-3500, 200, 0});
    if (options.bFaults) {
        addFaults(fixture, *telescope);
    }
}
