/*
 * Builds one fixed level on the fixture in a single pass, from clearing the ground to the
 * controller's settings. The helpers for presents and houses set the address before they hand the
 * object to the fixture. A present and a house share address 1, and the sack and the sleigh's
 * house share address 7.
 */
#include "support/SantaLevel.h"

#include "actors/Checkpoint.h"
#include "actors/Home.h"
#include "actors/HomeStyle.h"
#include "actors/Present.h"
#include "actors/PresentKind.h"
#include "actors/Sack.h"
#include "actors/Santa.h"
#include "actors/Sleigh.h"
#include "actors/SleighHome.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "object/RuntimeClassManager.h"
#include "render/Quad.h"
#include "support/LevelFixture.h"
#include "world/Area.h"

namespace {

// SNOW and WOOD are passed to addBox as materials, WATER and THORNS to addArea as kinds.
constexpr int SNOW = 5;
constexpr int WOOD = 3;
constexpr int WATER = 2;
constexpr int THORNS = 4;
constexpr const char16_t* SAVE_POINT_IMAGE = u"tree-4:0";

Present* addPresent(LevelFixture& fixture, Present* present, V3 physPoint, int address) {
    present->deliveryAddress = address;
    fixture.add(present, physPoint);
    return present;
}

Present* presentOfKind(int kind) {
    const uint32_t classId = kPresentKinds[static_cast<size_t>(kind)].classId;
    return static_cast<Present*>(RuntimeClassManager::getInstance().findById(classId)->factory());
}

Home* addHome(LevelFixture& fixture, Home* home, V3 position, int address) {
    home->homeAddress = address;
    fixture.add(home, position);
    return home;
}

// The last call centres the bounds on the point and has to follow add, which is given the same
// point as a position.
void addSavePoint(LevelFixture& fixture, V3 boundsCentre) {
    auto* plant = new Checkpoint;
    fixture.server().registerObject(plant, 0);
    plant->construct(FIND_RESOURCE(Quad, SAVE_POINT_IMAGE));
    plant->bSaveSnapshot = true;
    fixture.add(plant, boundsCentre);
    LevelFixture::placeBoundsCentre(*plant, boundsCentre);
}

} // namespace

void buildSantaLevel(LevelFixture& fixture) {
    GameController& GC = fixture.controller();
    fixture.removeGround();
    // The snow stops at 1010 and resumes at 1190, a gap of 180 with its middle at 1100, where the
    // sleigh is placed below.
    fixture.addBox(-1600, -100, 1010, 0, SNOW);
    fixture.addBox(1190, -100, 1600, 0, SNOW);
    fixture.addBox(450, 0, 650, 100, WOOD);
    LevelFixture::place(fixture.santa(), {0, 0, 0});
    addPresent(fixture, presentOfKind(0), {100, 0, 0}, 1);
    const uint32_t firstStyle = kHomeStyles[0].classId;
    addHome(fixture, static_cast<Home*>(RuntimeClassManager::getInstance().findById(firstStyle)->factory()),
            {300, 60, 0}, 1);
    // No house in this level is given address 2.
    addPresent(fixture, presentOfKind(1), {-100, 0, 0}, 2);
    // addArea takes both x values before both y values, unlike addBox, which takes one corner and
    // then the opposite one.
    fixture.addArea(WATER, -450, -250, -50, 250);
    addSavePoint(fixture, {-650, 40, 0});
    fixture.addArea(THORNS, -1250, -850, -50, 150);
    LevelFixture::place(fixture.sleigh(), {1100, -20, 0});
    addHome(fixture, new SleighHome, {1100, -20, 0}, 7);
    addPresent(fixture, new Sack, {1400, 0, 0}, 7);
    GC.playingArea = {-1600, 1600, 1600, -500};
    GC.presentsNeeded = 1;
}
