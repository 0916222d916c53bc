#pragma once
#include "support/ActorImages.h"
#include "support/WorldTest.h"

#include <memory>

class Home;
class Present;
class Santa;
class Sleigh;
class SleighHome;
class Trigger;
class ZynObject;

// The world's test engine with the actors' images too.
class ActorTest : public WorldTest {
  protected:
    ActorTest();
    ~ActorTest() override;

    std::unique_ptr<ActorImages> actorImages;
};

// Level objects of the actors, set up as the level controller sets up its own: registered, constructed,
// post-replicated, placed and appended to their lists.
namespace actorstage {

// Santa with his physics point at the point, first in santaList.
Santa* addSanta(WorldStage& stage, V3 physPoint);
// A sleigh at the position with its hull and back part (Santa must exist).
Sleigh* addSleigh(WorldStage& stage, V3 position);
Trigger* addTrigger(WorldStage& stage, V3 position);
// A present of the kind (0 to 13) with its physics point at the point, waiting, in presentList.
Present* addPresent(WorldStage& stage, int kind, V3 physPoint, int address);
Present* addSack(WorldStage& stage, V3 physPoint, int address);
// A house of the style (0 to 4) at the position, in homeList.
Home* addHome(WorldStage& stage, int style, V3 position, int address);
SleighHome* addSleighHome(WorldStage& stage, V3 position, int address);
// A box hull (clockwise) from (left, bottom) to (right, top) on a plain object at the origin.
ZynObject* addBox(WorldStage& stage, float left, float bottom, float right, float top, int material);

} // namespace actorstage
