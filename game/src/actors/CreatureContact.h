#pragma once
#include "util/V3.h"

class Present;
class Santa;
class ZynObject;

// What creatures do to what they touch.

// Speed at which a creature's blow throws Santa away from it.
constexpr float CREATURE_PUSH_SPEED = 512.0f;

// When Santa is vulnerable: thrown away from the creature at CREATURE_PUSH_SPEED and dying at once
// (unless dying is already his pending state), which the creature watch hears of. Whether he was struck.
bool strikeHero(Santa& santa, ZynObject& creature);
// A present in play not already on its way to ruin is ruined at once. Whether it was.
bool ruinPresent(Present& present);
