/*
 * Stands Santa on a snow floor with the controller playing and moves time on by hand, one fixed
 * tick per step.
 */
#include "support/SantaTestSupport.h"

#include "actors/Santa.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "world/Area.h"

namespace {
constexpr float GROUND_LEFT = -1600.0f;
constexpr float GROUND_RIGHT = 1600.0f;
constexpr float GROUND_BOTTOM = -100.0f;
constexpr int MATERIAL_SNOW = 5;
constexpr float AREA_SCALE = 100.0f;
} // namespace

SantaStageTest::SantaStageTest() {
    actorstage::addBox(stage, GROUND_LEFT, GROUND_BOTTOM, GROUND_RIGHT, 0.0f, MATERIAL_SNOW);
    santa = actorstage::addSanta(stage, {0, 0, 0});
    GameController* GC = stage.controller();
    GC->state = GameController::STATE_PLAYING;
    GC->playingArea = {-1600.0f, 1600.0f, 1600.0f, -500.0f};
    releaseKeys();
}

Area* SantaStageTest::coverWithArea(int kind) {
    Area* area = stage.addArea({0, 0, 0}, true, kind);
    area->editorSetScale(AREA_SCALE, AREA_SCALE, 1.0f);
    return area;
}

void SantaStageTest::step(const std::vector<int>& keysDown) {
    nextFrame();
    RyxInput& keys = input();
    // Copied before the clearing, so a key given now but not in the last step shows as newly
    // pressed. To hold a key, pass it in every step.
    keys.previousKeys = keys.keys;
    keys.keys.fill(0);
    for (int code : keysDown) {
        keys.keys[static_cast<size_t>(code)] = 0x80;
    }
    ++tickCount;
    time += DT;
    santa->tick(time, DT);
    // These tick after Santa and so meet his state of this frame; a tick must not change the list
    // while it is walked.
    for (RyxBase* object : tickedAfter) {
        object->tick(time, DT);
    }
}

void SantaStageTest::steps(int n, const std::vector<int>& keysDown) {
    for (int i = 0; i < n; ++i) {
        step(keysDown);
    }
}
