/*
 * Places checkpoints and Santa by hand and ticks the checkpoint directly, so each check sees the
 * effect of a single tick. The tests cover the plant's spring, the save point with its sound and
 * respawn point, and a checkpoint out of view. The controller's activeCheckpoint tells whether a
 * save point was taken.
 */
#include "support/SantaTestSupport.h"

#include "actors/Checkpoint.h"
#include "actors/Santa.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "render/Quad.h"

namespace {

class CheckpointTest : public SantaStageTest {
  protected:
    // bSaveSnapshot is set before the post-replicate calls, and the position comes last, once the
    // checkpoint is in objectList.
    Checkpoint* addCheckpoint(V3 position, bool bSave) {
        auto* checkpoint = new Checkpoint;
        stage.server->registerObject(checkpoint, 0);
        checkpoint->construct(FIND_RESOURCE(Quad, u"homes:4"));
        checkpoint->bSaveSnapshot = bSave;
        checkpoint->rpcNetPostReplicate();
        checkpoint->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(checkpoint);
        checkpoint->editorSetPosition(position.x, position.y, position.z);
        return checkpoint;
    }

    // Writing the position alone leaves the transform stale; update recomputes it before the
    // checkpoint ticks.
    void putSantaAt(V3 position) {
        santa->position = position;
        santa->update();
    }
};

} // namespace

TEST_F(CheckpointTest, SantaWithinHisRadiusBendsThePlantByHisOffset) {
    Checkpoint* checkpoint = addCheckpoint({0, 100, 0}, false);
    // The bend is a twentieth of the horizontal offset with its sign: 20 gives 1.0 and -30 gives
    // -1.5. At 40 Santa is out of reach and the spring stays at rest.
    const struct {
        float dx;
        float bend;
    } cases[] = {{20, 1.0f}, {-30, -1.5f}, {40, 0.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        // One checkpoint serves all cases, so the spring is put back to rest or the last bend
        // would carry over.
        checkpoint->spring.position = checkpoint->spring.restPoint;
        checkpoint->spring.velocity = {};
        putSantaAt(checkpoint->position + V3(c.dx, 0, 0));
        checkpoint->tick(0, DT);
        EXPECT_NEAR(checkpoint->spring.position.y, c.bend, 1e-5);
    }
    EXPECT_EQ(stage.controller()->activeCheckpoint, nullptr);
}

TEST_F(CheckpointTest, ASavePointTakesTheRespawnPointOnlyWhileSantaIsAliveAndSoundsOncePerNewPoint) {
    Checkpoint* first = addCheckpoint({0, 100, 0}, true);
    Checkpoint* second = addCheckpoint({500, 100, 0}, true);
    GameController* GC = stage.controller();
    putSantaAt(first->position);
    first->tick(0, DT);
    EXPECT_EQ(GC->activeCheckpoint, first);
    EXPECT_EQ(santa->respawnPoint, first->boundsCentre);
    first->tick(0, DT);
    EXPECT_EQ(sounds.count(u"saveProgress"), 1);

    // With Santa dying, the second point still becomes active and sounds, but the respawn point
    // stays at the first.
    santa->setStateDelayed(Santa::STATE_DYING, 0.0);
    putSantaAt(second->position);
    second->tick(0, DT);
    EXPECT_EQ(GC->activeCheckpoint, second);
    EXPECT_EQ(santa->respawnPoint, first->boundsCentre);
    EXPECT_EQ(sounds.count(u"saveProgress"), 2);
}

TEST_F(CheckpointTest, OutOfViewNothingHappens) {
    Checkpoint* checkpoint = addCheckpoint({0, 100, 0}, true);
    checkpoint->bVisible = false;
    // An offset of 20 bends the plant in view, so only bVisible can be what holds it still here.
    putSantaAt(checkpoint->position + V3(20, 0, 0));
    checkpoint->tick(0, DT);
    EXPECT_EQ(stage.controller()->activeCheckpoint, nullptr);
    EXPECT_EQ(checkpoint->spring.position.y, 0.0f);
}
