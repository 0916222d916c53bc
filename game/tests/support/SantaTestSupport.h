#pragma once
#include "support/ActorTest.h"
#include "support/SoundLog.h"

#include <vector>

class Area;
class Santa;

// A level of one flat box (-1600, -100)-(1600, 0) of snow with Santa standing at the origin, the
// controller playing (state 4), and a clock of 1/64 s ticks.
class SantaStageTest : public ActorTest {
  protected:
    static constexpr double DT = 1.0 / 64;
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int KEY_UP = 45;
    static constexpr int KEY_FIRE = 57;

    SantaStageTest();

    // A rectangular area of the kind over the whole box.
    Area* coverWithArea(int kind);
    // One frame: the key table moves on (keys held stay down; keys given are down in this frame),
    // then Santa and the listed objects tick.
    void step(const std::vector<int>& keysDown = {});
    void steps(int n, const std::vector<int>& keysDown = {});

    WorldStage stage;
    SoundLog sounds;
    Santa* santa = nullptr;
    std::vector<RyxBase*> tickedAfter;
    double time = 0.0;
    int tickCount = 0;
};
