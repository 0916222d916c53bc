#pragma once
#include "util/V3.h"

class LevelFixture;

// The level of the trigger and creature scenes, built on the fixture's new level in edit mode (so a
// sweet path saves no sweets): the ground replaced by a snow box (-4000,-100)-(4000,0), the sleigh at
// (3500,0), Santa's physics point at `hero`; then, in this order at z 0: a springboard (-3000,0); a path
// (-1800,0) up 200 units with a platform on it (not activated, once only, speed 0.25) and a lever
// (-2000,0) that moves it; automatic bubble hints "HINTJUMP" (-1000,0) and "HINTAPPLEJUMP" (-950,0); a
// telescope (0,0) looking at (0,2000,-400); a secret area (150,0); a sweet path (1000,100) from -200 to
// 200 with 3 sweets of kinds from 2 by 4; a sweet of kind 12 (1000,300); an owl (2030,40); a mole
// (3000,0) with a present of kind 0 in play on it; a rotator (-3500,200). With faults: a hedgehog
// (-3800,0) without a path, a platform (-3900,100) on a path without points, a mole (3800,0) with both
// times 0, and the telescope looking from depth 0.
struct ActorLevelOptions {
    V3 hero;
    bool bFaults = false;
};

void buildActorLevel(LevelFixture& fixture, const ActorLevelOptions& options = {});
