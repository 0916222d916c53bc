/*
 * Exercises a single ZynObject on a small stage: its defaults, ambient volume over distance, the
 * transform kept from before a frame's first update, and the creation, focus and deletion of its
 * hull. The tests call the object directly or send key events through the dispatcher, then read
 * its fields. The engine's frame counter is shared state, so the order of nextFrame and
 * setPosition calls decides which transform counts as the old one.
 */
#include "support/WorldTest.h"

#include "audio/Sound.h"
#include "audio/SoundChannel.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "input/RyxInput.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "world/Hull.h"
#include "world/ZynObject.h"

namespace {

constexpr int KEY_H = 35;

class GameObjectTest : public WorldTest {
  protected:
    WorldStage stage;
};

TEST_F(GameObjectTest, DefaultsOfANewObject) {
    ZynObject object;
    EXPECT_TRUE(object.bNearView);
    EXPECT_EQ(object.lastTransformFrame, -1);
    EXPECT_FLOAT_EQ(object.minAmbientRadius, 10.0f);
    EXPECT_FLOAT_EQ(object.maxAmbientRadius, 500.0f);
    EXPECT_EQ(object.material, 0);
    EXPECT_EQ(object.pHull, nullptr);
    EXPECT_NE(object.editorSkin, nullptr);
}

TEST_F(GameObjectTest, VolumeByDistance) {
    // The expected values follow 1 - t * t with t = (distance - 10) / 490, held at 1 inside the
    // near radius and 0 beyond the far one. At 255, t is 0.5 and the volume 0.75; at 450, t is
    // about 0.898 and the volume about 0.194.
    const struct {
        float distance;
        float volume;
    } table[] = {{0, 1}, {10, 1}, {255, 0.75f}, {450, 0.1936f}, {500, 0}, {600, 0}};
    for (const auto& row : table) {
        EXPECT_NEAR(ambientVolume(10, 500, row.distance), row.volume, 1e-3f) << row.distance;
    }
    // Equal radii leave no range to fade over, and the result is 0 even at distance 50, inside
    // both.
    EXPECT_FLOAT_EQ(ambientVolume(100, 100, 50), 0.0f);
    ZynObject object;
    EXPECT_FLOAT_EQ(object.playVolume(255, false), 0.75f);
    // With true the volume is squeezed into the upper half: 0.5 + 0.75 / 2 = 0.875, and a silent 0
    // becomes 0.5.
    EXPECT_FLOAT_EQ(object.playVolume(255, true), 0.875f);
    EXPECT_FLOAT_EQ(object.playVolume(600, true), 0.5f);
    object.minAmbientRadius = object.maxAmbientRadius;
    EXPECT_FLOAT_EQ(object.playVolume(0, false), 0.0f);
    EXPECT_FLOAT_EQ(object.playVolume(0, true), 0.5f);
}

TEST_F(GameObjectTest, AnAmbientSoundInALevelWithoutSantaIsNotStarted) {
    Sound hum(1, 1, u"sfx/hum.ogg");
    ZynObject* object = stage.addObject({0, 0, 0});
    object->pAmbientSound = &hum;
    object->tick(1.0, 1.0 / 32.0);
    EXPECT_EQ(object->ambientChannel, nullptr);
    // The sound is a local that dies before the stage and its object, so the pointer is cleared
    // while it is still valid.
    object->pAmbientSound = nullptr;
}

TEST_F(GameObjectTest, OldTransformIsTheOneBeforeTheFirstUpdateOfTheFrame) {
    ZynObject* object = stage.addObject({0, 0, 0});
    object->bHasInvXform = true;
    object->update();
    nextFrame();
    // Only the first move of a frame may save the old transform. If the second did too, the old
    // position would read 10 instead of 0 and x would map to 10 instead of 20.
    object->setPosition(10, 0, 0);
    object->setPosition(20, 0, 0);
    EXPECT_EQ(object->lastTransformFrame, (*engine)->frameCounter);
    const V3 old = object->world2localOld({20, 5, 0});
    EXPECT_FLOAT_EQ(old.x, 20.0f);
    EXPECT_FLOAT_EQ(old.y, 5.0f);
    EXPECT_FLOAT_EQ(object->world2local({20, 5, 0}).x, 0.0f);
    EXPECT_FLOAT_EQ(object->oldBoundsCentre.x, 0.0f);
    nextFrame();
    // Nothing has moved in this new frame, so the old transform is the current one: 20 - 20 = 0.
    EXPECT_FLOAT_EQ(object->world2localOld({20, 5, 0}).x, 0.0f);
}

TEST_F(GameObjectTest, CtrlHCreatesTheHullOnceAndHandsItToTheEditor) {
    ContextEditor* editor = stage.enterEditMode();
    ZynObject* object = stage.addObject({0, 0, 0});
    dispatcher().setFocus(object);
    releaseKeys();
    pressKey(KEY_H, RyxInput::MODIFIERS_CONTROL);
    EXPECT_TRUE(send(Event::KEY, object));
    Hull* hull = object->pHull;
    ASSERT_NE(hull, nullptr);
    EXPECT_GT(hull->objectUID, 0);
    EXPECT_EQ(hull->parent, stage.controller()->hullList);
    EXPECT_EQ(hull->getOwner(), object);
    EXPECT_TRUE(object->bHasInvXform);
    EXPECT_EQ(editor->getEditedObject(), hull);
    EXPECT_EQ(dispatcher().getFocus(), hull);

    // The first press moved the focus to the hull, so it is put back before the same key is sent
    // again.
    dispatcher().setFocus(object);
    EXPECT_TRUE(send(Event::KEY, object));
    EXPECT_EQ(object->pHull, hull);
    EXPECT_EQ(stage.controller()->hullList->countChildren(), 1);
    EXPECT_EQ(dispatcher().getFocus(), hull);
}

TEST_F(GameObjectTest, DeleteHullDestroysIt) {
    ZynObject* object = stage.addObject({0, 0, 0});
    object->createHull();
    object->deleteHull();
    EXPECT_EQ(object->pHull, nullptr);
    EXPECT_EQ(stage.controller()->hullList->countChildren(), 0);
    // A second call finds no hull and has to return without harm.
    object->deleteHull();
}

TEST_F(GameObjectTest, EditModeStopsTheTick) {
    ZynObject* hero = stage.addHero({0, 0, 0});
    ZynObject* object = stage.addObject({5000, 0, 0});
    // The centre is set by hand so that the object counts as 5000 away from the hero at once;
    // bNearView can then only stay true if the tick skips its work.
    object->boundsCentre = object->position;
    object->bNearView = true;
    stage.enterEditMode();
    object->tick(1, 0.1);
    EXPECT_TRUE(object->bNearView);
    stage.server->bEditing = false;
    object->tick(1, 0.1);
    EXPECT_FALSE(object->bNearView);
    EXPECT_EQ(stage.controller()->findHero(), hero);
}

} // namespace
