#pragma once
#include <cstdint>
#include <string>

class HeadlessGame;

// The determinism scene of the triggers and creatures, on a game whose content is loaded: the actor
// level with Santa at (-3100,0), written to levelPath and played from the first tick of play (a camera
// following Santa, the generator seeded with 1) for 1280 ticks of 1/64 s, RIGHT held from tick 320,
// FIRE pressed at 400 and 700, UP at 500 and 900. Every tick the poses and states of everything in the
// level's lists and the run's fields are hashed (FNV-1a 32 over their bytes), and at the end the
// generator's state. All zero when the level does not load.
struct ActorSceneResult {
    uint32_t hash = 0;
    int32_t points = 0;
    int32_t livesLost = 0;
    int32_t itemsCollected = 0;
    int32_t secretsFound = 0;
    int32_t presentsRuined = 0;
};
ActorSceneResult runActorScene(HeadlessGame& game, const std::string& levelPath);
