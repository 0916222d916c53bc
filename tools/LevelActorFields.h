#pragma once
#include <string>
#include <vector>

class RyxBase;

// The status fields "key=value" of the level's triggers, sweets, moving things and creatures, as
// "ryxtool actors" prints them: their pose, state and what they keep from tick to tick.
using ActorFields = std::vector<std::string>;

void describeSpringboard(RyxBase& object, ActorFields& out);
void describeSwitch(RyxBase& object, ActorFields& out);
void describeHint(RyxBase& object, ActorFields& out);
void describeTelescope(RyxBase& object, ActorFields& out);
void describeSecretArea(RyxBase& object, ActorFields& out);
void describeSweet(RyxBase& object, ActorFields& out);
void describePathPlatform(RyxBase& object, ActorFields& out);
void describeFirefly(RyxBase& object, ActorFields& out);
void describeHedgehog(RyxBase& object, ActorFields& out);
void describeRotator(RyxBase& object, ActorFields& out);
void describeMole(RyxBase& object, ActorFields& out);
void describeOwl(RyxBase& object, ActorFields& out);
void describeReindeer(RyxBase& object, ActorFields& out);
