/*
 * Checks that a level with triggers and sweets survives saving and loading, both for editing and
 * for play. editedLevel builds the objects in edit mode and returns the saved bytes, which each
 * test loads into a second stage. The editing test saves again and compares bytes, while the
 * playing test looks at the loaded objects and at the sweets made from them.
 */
#include "support/TriggerTest.h"

#include "actors/SecretArea.h"
#include "actors/Springboard.h"
#include "actors/Sweet.h"
#include "actors/SweetPath.h"
#include "actors/Switch.h"
#include "actors/Telescope.h"
#include "actors/TriggerHint.h"
#include "app/MyGlobal.h"
#include "audio/Sound.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "object/ChildIterator.h"
#include "render/Skin.h"

#include <vector>

namespace {

class TriggerLevelTest : public TriggerStageTest {
  protected:
    // Every class of the triggers and sweets with properties away from their defaults, edited.
    std::vector<uint8_t> editedLevel() {
        // Edit mode is entered before anything is placed, so all the objects below join a stage
        // that is already being edited.
        stage.server->registerObject(stage.enterEditMode(), 0);
        auto* board = new Springboard;
        board->force = 1500.0f;
        board->triggerRadius = 44.0f;
        place(board, {-3000, 0, 0});
        auto* telescope = new Telescope;
        telescope->lookAt = {0, 2000, -400};
        telescope->viewDelay = 2.5;
        place(telescope, {0, 0, 0});
        place(new SecretArea, {150, 0, 0});
        auto* lever = new Switch;
        lever->bOnceOnly = true;
        lever->bShowTarget = true;
        lever->transitionDelay = 1.5;
        lever->pActivationSound = FIND_RESOURCE(Sound, u"platformStart");
        // Slots 0 and 3 are filled and those between left empty, so a load that closed the gap
        // would be noticed.
        lever->targets[0].link(board);
        lever->targets[3].link(telescope);
        place(lever, {-2000, 0, 0});
        auto* first = new TriggerHint;
        first->hintTextID = u"HINTJUMP";
        place(first, {-1000, 0, 0});
        auto* second = new TriggerHint;
        second->hintTitleID = u"HINTAPPLEJUMP";
        second->hintTextID = u"HINTAPPLEJUMP";
        second->bSpeechBubble = false;
        second->hintNudge = {10, 20, 0};
        second->hintDelay = 0.5;
        second->pIconSkin = FIND_RESOURCE(Skin, u"sweets:3");
        second->previousHint.link(first);
        second->originator.link(telescope);
        place(second, {-950, 0, 0});
        auto* sweet = new Sweet;
        // Above the highest type that play allows: the level keeps 12, and the played sweet comes
        // out as 9.
        sweet->type = 12;
        place(sweet, {1000, 300, 0})->editorChanged();
        auto* path = new SweetPath;
        path->position = {1000, 100, 0};
        // The row starts at 2 and ends at 2 + 4 = 6. Its three sweets get the types 2, 4 and 6.
        path->sweetType = 2;
        path->sweetTypeDelta = 4;
        place(path, path->position);
        path->addPoint(-200, 0, 0);
        path->addPoint(200, 0, 0);
        path->editorChanged();
        return stage.save();
    }
    // Loaded as a tool reads a level: without the application object the controller adds nothing.
    void load(WorldStage& loaded, const std::vector<uint8_t>& bytes) {
        // The pointer is cleared only around the load and then taken again from the application
        // object, which the later checks and saves rely on.
        global = nullptr;
        loaded.load(bytes);
        global = application.get();
    }
};

} // namespace

TEST_F(TriggerLevelTest, AnEditedLevelLoadsBackByteForByte) {
    const std::vector<uint8_t> bytes = editedLevel();
    // Only the single sweet is in the list; while editing, the path has made no row.
    EXPECT_EQ(stage.controller()->sweetList->countChildren(), 1);
    WorldStage loaded(true);
    // Must be set before loading. Otherwise the path's row would be made as in play, and those
    // sweets would be saved too.
    loaded.server->bEditing = true;
    load(loaded, bytes);
    EXPECT_EQ(loaded.save(), bytes);
}

TEST_F(TriggerLevelTest, PlayedTheLevelHasItsLinksItsClampedSweetAndThePathsRow) {
    const std::vector<uint8_t> bytes = editedLevel();
    WorldStage loaded(true);
    load(loaded, bytes);
    GameController* GC = loaded.controller();
    std::vector<int> kinds;
    for (ChildIterator it(GC->sweetList, 0); !it.bDone; it.next()) {
        kinds.push_back(static_cast<Sweet*>(it.current)->type);
    }
    EXPECT_EQ(kinds, (std::vector<int>{9, 2, 4, 6}));
    Switch* lever = nullptr;
    TriggerHint* chained = nullptr;
    for (ChildIterator it(GC->objectList, 0); !it.bDone; it.next()) {
        auto* object = static_cast<RyxBase*>(it.current);
        lever = lever ? lever : dynamic_cast<Switch*>(object);
        // Both hints are in the list; only the second has a previous hint, which tells them apart.
        if (auto* hint = dynamic_cast<TriggerHint*>(object); hint && hint->previousHint.target) {
            chained = hint;
        }
    }
    ASSERT_NE(lever, nullptr);
    // The loaded objects are new ones, so the links are checked by class and slot and not by
    // comparing pointers with the first stage.
    EXPECT_NE(dynamic_cast<Springboard*>(lever->target(0)), nullptr);
    EXPECT_NE(dynamic_cast<Telescope*>(lever->target(3)), nullptr);
    EXPECT_EQ(lever->pActivationSound, FIND_RESOURCE(Sound, u"platformStart"));
    EXPECT_EQ(lever->transitionDelay, 1.5);
    ASSERT_NE(chained, nullptr);
    EXPECT_EQ(chained->pIconSkin, FIND_RESOURCE(Skin, u"sweets:3"));
    EXPECT_NE(dynamic_cast<Telescope*>(chained->originator.target), nullptr);
    EXPECT_EQ(chained->hintNudge, V3(10, 20, 0));
    EXPECT_FALSE(chained->bSpeechBubble);
    EXPECT_EQ(GC->secretList->countChildren(), 1);
}
