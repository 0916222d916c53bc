/*
 * Checks what the level editor does to objects through pointer drags, hovering and keys. Each test
 * sets the key and pointer state, sends an event through the dispatcher to one object, and reads
 * the result from the object, the selection or the editor. The selection is a chain through
 * pNextSelected that starts at the focused object. Key state lasts until it is released, so tests
 * clear it before pressing the next key.
 */
#include "support/FatalErrorCapture.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "editor/ContextEditorView.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "object/Event.h"
#include "object/EventDispatcher.h"
#include "render/Skin.h"
#include "world/EditorProxy.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/HullVertex.h"
#include "world/ZynObject.h"

#include <cmath>

namespace {

constexpr int ALT = 3;

class EditingTest : public WorldTest {
  protected:
    // The stage is declared before the editor pointer, so it is complete when enterEditMode runs
    // on it. Swapping the two members would call into an unbuilt stage.
    EditingTest() : editor(stage.enterEditMode()) {
        object = stage.addObject({0, 0, 0});
        // Set before update, so that the update already sees the flag.
        object->bHasInvXform = true;
        object->update();
    }

    // A drag of the focused object's pointer from one point to another.
    void drag(EditorObject& target, V3 from, V3 to) {
        movePointer(target, from, to);
        send(Event::DRAG, &target);
    }

    WorldStage stage;
    ContextEditor* editor;
    ZynObject* object = nullptr;
};

// The movement is cut towards zero on each axis: (0.9, -0.9) moves nothing and (1.7, -1.2) moves
// by (1, -1), where rounding down would give -2. The selected member moves by the same whole
// steps, from 100 to 101 and 99.
TEST_F(EditingTest, MovesTruncateThePointerDelta) {
    ZynObject* member = stage.addObject({100, 100, 0});
    object->pNextSelected = member;
    releaseKeys();
    drag(*object, {0, 0, 0}, {0.9f, -0.9f, 0});
    EXPECT_FLOAT_EQ(object->position.x, 0.0f);
    EXPECT_FLOAT_EQ(object->position.y, 0.0f);
    drag(*object, {0, 0, 0}, {1.7f, -1.2f, 0});
    EXPECT_FLOAT_EQ(object->position.x, 1.0f);
    EXPECT_FLOAT_EQ(object->position.y, -1.0f);
    EXPECT_FLOAT_EQ(member->position.x, 101.0f);
    EXPECT_FLOAT_EQ(member->position.y, 99.0f);
}

TEST_F(EditingTest, RotationWrapsIntoOneTurn) {
    releaseKeys();
    holdKey(EditorObject::KEY_R);
    // The pointer turns from angle 0.1 back to 0. The result of -0.1 is brought into the range of
    // one turn by adding 2 pi.
    drag(*object, {10 * std::cos(0.1f), 10 * std::sin(0.1f), 0}, {10, 0, 0});
    EXPECT_NEAR(object->rotation.z, 6.2831855f - 0.1f, 1e-5f);
    object->rotation = {0.3f, 0.2f, 6.2f};
    drag(*object, {10, 0, 0}, {10 * std::cos(0.5f), 10 * std::sin(0.5f), 0});
    // 6.2 + 0.5 = 6.7 passes a full turn, so 2 pi is taken off. Turning also clears the rotation
    // about x.
    EXPECT_NEAR(object->rotation.z, 6.7f - 6.2831855f, 1e-4f);
    EXPECT_FLOAT_EQ(object->rotation.x, 0.0f);
}

TEST_F(EditingTest, ScaleByModifiers) {
    // The pointer goes from (10, 10) to (20, 15), a ratio of 2 in x and 1.5 in y. Without a
    // modifier both axes take the mean, 1.75; shift keeps the ratios apart; ALT applies the mean
    // to x alone. Control resets the scale, including the z of 3 that the others leave alone.
    const struct {
        int modifiers;
        float sx;
        float sy;
    } cases[] = {{0, 1.75f, 1.75f},
                 {RyxInput::MODIFIERS_SHIFT, 2.0f, 1.5f},
                 {ALT, 1.75f, 1.0f},
                 {RyxInput::MODIFIERS_CONTROL, 1.0f, 1.0f}};
    for (const auto& c : cases) {
        object->setScale(1, 1, 3);
        releaseKeys();
        holdKey(EditorObject::KEY_S, c.modifiers);
        drag(*object, {10, 10, 0}, {20, 15, 0});
        EXPECT_FLOAT_EQ(object->scale.x, c.sx) << c.modifiers;
        EXPECT_FLOAT_EQ(object->scale.y, c.sy) << c.modifiers;
        EXPECT_FLOAT_EQ(object->scale.z, c.modifiers == RyxInput::MODIFIERS_CONTROL ? 1.0f : 3.0f);
    }
}

TEST_F(EditingTest, ScaleClampsAwayFromZero) {
    releaseKeys();
    holdKey(EditorObject::KEY_S, RyxInput::MODIFIERS_SHIFT);
    // The x ratio is 0.0001, which is raised to the smallest positive scale, 0.01.
    drag(*object, {10, 10, 0}, {0.001f, 10, 0});
    EXPECT_FLOAT_EQ(object->scale.x, 0.01f);
    object->setScale(1, 1, 1);
    // A ratio of exactly 0 goes to the negative limit. In y the pointer crosses from 10 to -10 and
    // the scale stays 1, so crossing the axis does not mirror the object.
    drag(*object, {10, 10, 0}, {0, -10, 0});
    EXPECT_FLOAT_EQ(object->scale.x, -0.01f);
    EXPECT_FLOAT_EQ(object->scale.y, 1.0f);
    EXPECT_EQ(clampEditorScale(0.0f), -0.01f);
    EXPECT_EQ(clampEditorScale(-0.005f), -0.01f);
    EXPECT_EQ(clampEditorScale(0.5f), 0.5f);
}

TEST_F(EditingTest, ZeroScaleTypedIntoThePanelIsClampedOnTheEditedEvent) {
    // Written to the field directly, as the panel would, so the clamp has to come from handling
    // the event. The text expected below is what fatalTextOf gives when nothing fatal happened.
    object->scale = {0, 1, 1};
    EXPECT_EQ(fatalTextOf([&] { send(EditorObject::EVENT_EDITED, object); }), u"<no fatal error>");
    EXPECT_FLOAT_EQ(object->scale.x, -0.01f);
}

TEST_F(EditingTest, SweepsBuildAndShrinkTheGroup) {
    ZynObject* a = stage.addObject({50, 0, 0});
    ZynObject* b = stage.addObject({80, 0, 0});
    releaseKeys();
    input().mouseButtons[EditorObject::RIGHT_MOUSE_BUTTON] = true;
    dispatcher().hoverLink.link(a);
    send(Event::POINTER_MOVED, object);
    dispatcher().hoverLink.link(b);
    send(Event::POINTER_MOVED, object);
    // A newly hovered object is linked right behind the focused one, so the latest comes first.
    EXPECT_EQ(object->pNextSelected, b);
    EXPECT_EQ(b->pNextSelected, a);
    // The hovered object is already in the group, so the event is not handled and the chain keeps
    // one entry for it.
    EXPECT_FALSE(send(Event::POINTER_MOVED, object));
    holdKey(EditorObject::KEY_LEFT_SHIFT);
    input().mouseButtons[EditorObject::RIGHT_MOUSE_BUTTON] = true;
    EXPECT_TRUE(send(Event::POINTER_MOVED, object));
    // With shift held, the same sweep takes the hovered object out and joins the chain behind it.
    EXPECT_EQ(object->pNextSelected, a);
    // Keeps the dispatcher from pointing at an object of this stage after the test.
    dispatcher().hoverLink.link(nullptr);
}

TEST_F(EditingTest, DuplicateCopiesTheGroupExceptUnduplicatableMembers) {
    ZynObject* a = stage.addObject({50, 0, 0});
    ZynObject* b = stage.addObject({80, 5, 0});
    ZynObject* c = stage.addObject({90, 7, 0});
    // This member sits in the middle of the chain, so the copy of a must link straight to the copy
    // of c.
    b->bUnduplicatable = true;
    object->setPosition(3, 4, 0);
    dispatcher().setFocus(object);
    object->pNextSelected = a;
    a->pNextSelected = b;
    b->pNextSelected = c;
    releaseKeys();
    pressKey(EditorObject::KEY_V, RyxInput::MODIFIERS_CONTROL);
    EXPECT_TRUE(send(Event::KEY, object));
    auto* copy = static_cast<EditorObject*>(dispatcher().getFocus());
    ASSERT_NE(copy, object);
    EXPECT_EQ(editor->getEditedObject(), copy);
    // Copies are shifted by (10, -10): (3, 4) becomes (13, -6), and the members below follow by
    // the same amount.
    EXPECT_FLOAT_EQ(copy->position.x, 13.0f);
    EXPECT_FLOAT_EQ(copy->position.y, -6.0f);
    ASSERT_NE(copy->pNextSelected, nullptr);
    EditorObject* copyOfA = copy->pNextSelected;
    ASSERT_NE(copyOfA->pNextSelected, nullptr);
    EditorObject* copyOfC = copyOfA->pNextSelected;
    EXPECT_EQ(copyOfC->pNextSelected, nullptr);
    EXPECT_FLOAT_EQ(copyOfA->position.x, 60.0f);
    EXPECT_FLOAT_EQ(copyOfA->position.y, -10.0f);
    EXPECT_FLOAT_EQ(copyOfC->position.x, 100.0f);
    EXPECT_FLOAT_EQ(copyOfC->position.y, -3.0f);
    EXPECT_EQ(copy->parent, object->parent);
    // The copy stands directly behind its original in the object list, and its proxy does the same
    // in the proxy list.
    EXPECT_EQ(object->next, copy);
    EXPECT_EQ(copy->getProxy()->prev, object->getProxy());
    EXPECT_EQ(a->pNextSelected, b);
}

TEST_F(EditingTest, CloneCopiesTheHullUnderNewUids) {
    object->createHull();
    object->pHull->addHullPoint(0, 0, 0, true);
    object->pHull->addHullPoint(10, 0, 0, true);
    object->pHull->addHullPoint(10, 10, 0, true);
    EditorObject* copy = object->clone();
    ASSERT_EQ(copy->getClass(), &ZynObject::classRecord);
    auto* twin = static_cast<ZynObject*>(copy);
    ASSERT_NE(twin->pHull, nullptr);
    EXPECT_NE(twin->pHull, object->pHull);
    // The copied hull gets its own, later UID; sharing one would leave two objects under the same
    // identity.
    EXPECT_GT(twin->pHull->objectUID, object->pHull->objectUID);
    EXPECT_EQ(twin->pHull->getOwner(), twin);
    EXPECT_EQ(twin->pHull->parent, stage.controller()->hullList);
    // Three points without closing the hull make two segments.
    ASSERT_EQ(twin->pHull->countSegments(), 2);
    HullSegment* segment = twin->pHull->getSegment(1);
    EXPECT_NE(segment, object->pHull->getSegment(1));
    // The copied segments must refer to the new hull, its vertices and its segments. A pointer
    // left on the source would tie the two objects together.
    EXPECT_EQ(segment->pHull, twin->pHull);
    EXPECT_EQ(segment->getV1(), twin->pHull->getVertex(1));
    EXPECT_EQ(segment->prevSegment, twin->pHull->getSegment(0));
    EXPECT_GT(segment->objectUID, 0);
    ASSERT_NE(twin->getProxy(), nullptr);
    EXPECT_NE(twin->getProxy(), object->getProxy());
    EXPECT_EQ(twin->getProxy()->getOwner(), twin);
    EXPECT_EQ(twin->getProxy()->parent, stage.controller()->proxyList);
    // clone puts the hull and the proxy in their lists but leaves the object itself to the caller,
    // who adds it here.
    stage.controller()->objectList->addChild(copy);
}

TEST_F(EditingTest, FrameStepsFindNeighbouringFrames) {
    ResourceManager& resources = *(*engine)->pResourceManager;
    object->setSkin(FIND_RESOURCE(Skin, u"editor_symbols:0"));
    releaseKeys();
    pressKey(EditorObject::KEY_1);
    EXPECT_TRUE(send(Event::KEY, object));
    // Stepping back from frame 0 finds no neighbour and keeps the skin. Stepping forward from
    // frame 2 does the same below.
    EXPECT_EQ(resources.getName(object->pSkin), u"editor_symbols:0");
    releaseKeys();
    pressKey(EditorObject::KEY_2);
    send(Event::KEY, object);
    EXPECT_EQ(resources.getName(object->pSkin), u"editor_symbols:1");
    object->setSkin(FIND_RESOURCE(Skin, u"editor_symbols:2"));
    releaseKeys();
    pressKey(EditorObject::KEY_2);
    send(Event::KEY, object);
    EXPECT_EQ(resources.getName(object->pSkin), u"editor_symbols:2");
    releaseKeys();
    pressKey(EditorObject::KEY_1);
    send(Event::KEY, object);
    EXPECT_EQ(resources.getName(object->pSkin), u"editor_symbols:1");
}

TEST_F(EditingTest, PeriodAndCommaRestackAroundTheHero) {
    ZynObject* hero = stage.addHero({0, 0, 0});
    ZynObject* top = stage.addObject({0, 0, 0});
    dispatcher().hoverLink.link(nullptr);
    releaseKeys();
    pressKey(EditorObject::KEY_PERIOD);
    send(Event::KEY, object);
    // The order starts as object, hero, top. The period key puts the object just behind the hero
    // in the list, not at its end.
    EXPECT_EQ(stage.drawOrder(), (std::vector<int32_t>{hero->objectUID, object->objectUID, top->objectUID}));
    releaseKeys();
    pressKey(EditorObject::KEY_COMMA);
    send(Event::KEY, top);
    // The comma key moves top to the place just before the hero.
    EXPECT_EQ(stage.drawOrder(), (std::vector<int32_t>{top->objectUID, hero->objectUID, object->objectUID}));
    send(Event::KEY, hero);
    // The hero is the reference for both keys, so sending the key to it changes nothing.
    EXPECT_EQ(stage.drawOrder(), (std::vector<int32_t>{top->objectUID, hero->objectUID, object->objectUID}));
    releaseKeys();
    holdKey(EditorObject::KEY_RIGHT_SHIFT);
    pressKey(EditorObject::KEY_PERIOD);
    send(Event::KEY, top);
    // With shift held, the period key moves top past the others to the end of the list.
    EXPECT_EQ(stage.drawOrder(), (std::vector<int32_t>{hero->objectUID, object->objectUID, top->objectUID}));
}

TEST_F(EditingTest, FocusDeleteMirrorAndUndo) {
    dispatcher().setFocus(object);
    EXPECT_EQ(editor->getEditedObject(), object);
    releaseKeys();
    pressKey(EditorObject::KEY_RIGHT);
    send(Event::KEY, object);
    pressKey(EditorObject::KEY_UP);
    // The right arrow is still marked as hit in this frame, so it is cleared by hand to keep the
    // second event from moving x again.
    input().keys[EditorObject::KEY_RIGHT] = 0;
    send(Event::KEY, object);
    EXPECT_FLOAT_EQ(object->position.x, 1.0f);
    EXPECT_FLOAT_EQ(object->position.y, 1.0f);
    releaseKeys();
    pressKey(EditorObject::KEY_Z, RyxInput::MODIFIERS_CONTROL);
    send(Event::KEY, object);
    // One undo takes x back to its value before the first nudge, although a second nudge came
    // after it.
    EXPECT_FLOAT_EQ(object->position.x, 0.0f);
    releaseKeys();
    pressKey(EditorObject::KEY_F, RyxInput::MODIFIERS_CONTROL);
    send(Event::KEY, object);
    EXPECT_FLOAT_EQ(object->scale.x, -1.0f);
    releaseKeys();
    pressKey(EditorObject::KEY_B, RyxInput::MODIFIERS_CONTROL);
    EXPECT_TRUE(send(Event::KEY, object));
    EXPECT_EQ(editor->palette->targetObject.target, object);
    // The palette is given the address of the object's skin field, so the type of the pointer has
    // to be cast.
    EXPECT_EQ(editor->palette->targetField, reinterpret_cast<RyxBase**>(&object->pSkin));
    object->bUndeletable = true;
    releaseKeys();
    pressKey(EditorObject::KEY_DELETE);
    // The key is handled even for an undeletable object, but it has no effect.
    EXPECT_TRUE(send(Event::KEY, object));
    EXPECT_FALSE(object->bPendingDelete);
    object->bUndeletable = false;
    send(Event::KEY, object);
    // Deletion is only marked here, so the object can still be read. The delete key is still
    // pressed from before, which is why the event is simply sent again.
    EXPECT_TRUE(object->bPendingDelete);
    dispatcher().setFocus(nullptr);
    EXPECT_EQ(editor->getEditedObject(), nullptr);
}

TEST_F(EditingTest, ObjectWithoutSkinOrIconIsNeverUnderThePointer) {
    auto* plain = new EditorObject;
    stage.server->registerObject(plain, 0);
    plain->construct();
    stage.controller()->objectList->addChild(plain);
    movePointer(*plain, {0, 0, 0}, {0, 0, 0});
    EXPECT_FALSE(plain->isMouseInside());
    // Asking whether the pointer is inside turns this flag on, even though the answer is no.
    EXPECT_TRUE(plain->bHasInvXform);
    movePointer(*object, {0, 0, 0}, {1, 1, 0});
    EXPECT_TRUE(object->isMouseInside());
    // This object has no skin either and is still found under the pointer, so a missing skin alone
    // does not rule out a hit.
    EXPECT_EQ(object->pSkin, nullptr);
    int n = 0;
    EXPECT_EQ(stage.controller()->proxyList->pick(n), object);
}

} // namespace
