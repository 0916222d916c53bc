/*
 * Exercises the level editor from the outside: a test opens a level, sends pointer, wheel and key
 * input, and reads the result from the editor, its panel rows, the level's objects or the recorded
 * draws. Rows are found by name and clicked at the position in their own transform, so the tests
 * follow the panel wherever it lies. Drawn text is checked by swapping in a font that can be read
 * back, drawing the expected text with it, and looking for an equal entry among the texts of a
 * frame. Several tests begin with a click at the level's origin, which selects the box that the
 * later steps edit.
 */
#include "app/ContextManager.h"
#include "app/Global.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "editor/ContextEditor.h"
#include "editor/ContextEditorView.h"
#include "editor/EditorPaletteEntry.h"
#include "editor/EditorContainerRow.h"
#include "editor/EditorPanelListing.h"
#include "editor/EditorPointerRow.h"
#include "editor/EditorValueRow.h"
#include "editor/EditorWidget.h"
#include "input/RyxInput.h"
#include "io/FileUtils.h"
#include "level/ContextBlender.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "menus/GUIeditBox.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "object/Property.h"
#include "object/RuntimeClassManager.h"
#include "render/Skin.h"
#include "support/EditorTest.h"
#include "support/GlyphFont.h"
#include "support/TestKeys.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"
#include "world/EditorObject.h"
#include "world/Hull.h"
#include "world/HullSegment.h"
#include "world/Terrain.h"
#include "world/ZynObject.h"

#include <ryx/platform/DirectInput.h>
#include <ryx/platform/Headless.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// These are DirectInput key codes, which go by the place of the key and not by its character.
constexpr int KEY_F1 = 59;
constexpr int KEY_F2 = 60;
constexpr int KEY_F3 = 61;
constexpr int KEY_G = 34;
constexpr int KEY_B = 48;
constexpr int KEY_V = 47;
constexpr int KEY_H = 35;
constexpr int MIDDLE = 2;
// The grid is told from the rest of a frame's draws by this colour alone, so it must equal the
// editor's, alpha included.
constexpr uint32_t GRID_COLOUR = 0x20FFFFFFu;

// Counts the parents that are panel rows themselves and stops at the first that is not, or at the
// root, so a top row has depth 0.
int depthOf(const EditorWidget* row) {
    int depth = 0;
    for (const BasicLink* node = row->parent;
         node && dynamic_cast<const EditorWidget*>(static_cast<const RyxBase*>(node)); node = node->parent) {
        ++depth;
    }
    return depth;
}

bool isAnyThumbnailHovered(ContextEditorView& palette) {
    bool bHovered = false;
    for (ChildIterator it(&palette, 0); !it.bDone; it.next()) {
        if (auto* entry = dynamic_cast<EditorPaletteEntry*>(static_cast<RyxBase*>(it.current))) {
            bHovered = bHovered || entry->bHover;
        }
    }
    return bHovered;
}

// A row that is not in the list, or a null one, gives rows.size() and not -1, so the result must
// be below the size before it is used as an index.
int indexOf(const std::vector<EditorWidget*>& rows, const EditorWidget* row) {
    return static_cast<int>(std::find(rows.begin(), rows.end(), row) - rows.begin());
}

// Adds to the shared editor fixture the means to read what a frame draws, and a way to type into a
// panel row.
class LevelEditorTest : public EditorTest {
  protected:
    // The draws of one frame in the grid's colour.
    int gridRectanglesDrawn() {
        platform::HeadlessDrawLog& log = platform::headlessDrawLog();
        // Older draws are dropped and recording is on for this one frame only, so the count
        // belongs to it alone.
        log.draws.clear();
        log.bRecording = true;
        frame();
        log.bRecording = false;
        return static_cast<int>(
            std::count_if(log.draws.begin(), log.draws.end(), [](const platform::HeadlessDraw& d) {
                return !d.bClear && d.color == GRID_COLOUR;
            }));
    }

    // The level's small font replaced by one whose texts the recorded draws spell, until the test ends.
    FontQuad* useGlyphFont() {
        glyphFont = std::make_unique<GlyphFont>();
        // Call this at most once in a test: the saved pointer is both the way back and the sign
        // that a swap took place, and a second call would save the glyph font in its stead.
        savedTinyFont = global->fontTiny;
        global->fontTiny = glyphFont->get();
        return glyphFont->get();
    }

    void TearDown() override {
        // Without a swap the global is not touched, which lets a test destroy the game before this
        // runs.
        if (savedTinyFont) {
            global->fontTiny = savedTinyFont;
        }
    }

    // The texts of the glyph font in one frame.
    std::vector<DrawnText> textsOfFrame() {
        return glyphFont->textsIn(recordDraws([this] { frame(); }));
    }

    // The one text that the font draws in the action.
    DrawnText drawnBy(const std::function<void()>& action) const {
        const std::vector<DrawnText> texts = glyphFont->textsDrawnBy(action);
        EXPECT_EQ(texts.size(), 1u);
        // EXPECT_EQ does not stop the function, so the empty case needs its own result; front() on
        // an empty vector is undefined.
        return texts.empty() ? DrawnText{} : texts.front();
    }

    static std::vector<std::string> stringsOf(const std::vector<DrawnText>& texts) {
        std::vector<std::string> strings;
        for (const DrawnText& text : texts) {
            strings.push_back(wideToUtf8(text.text));
        }
        return strings;
    }

    static bool contains(const std::vector<DrawnText>& texts, const DrawnText& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    // Made only by the tests that read texts: its textures must go before the engine does.
    std::unique_ptr<GlyphFont> glyphFont;
    FontQuad* savedTinyFont = nullptr;

    // Clicks the row and types the text into its edit box.
    void enter(EditorWidget* target, const std::u16string& text) {
        // A missing row ends only this helper, as ASSERT returns from the function it stands in;
        // the calling test goes on.
        ASSERT_NE(target, nullptr);
        pointAtPanel(target->xform._41, target->xform._42);
        click();
        // A text ending in \r commits the value. Without it the edit box stays open, so an empty
        // text just opens the box.
        typeText(text);
    }
};

TEST_F(LevelEditorTest, TheEditorsSettingsAreLaidOutRowByRowAndAnEditedRowGrowsASecondLine) {
    openLevel();
    hit(KEY_F3);
    // The editor is itself an object with properties, and F3 shows them in the same panel that
    // level objects use.
    ASSERT_EQ(editor().getEditedObject(), &editor());
    std::vector<EditorWidget*> rows = shownRows();
    ASSERT_GT(rows.size(), 10u);
    for (size_t k = 0; k < rows.size(); ++k) {
        // Each level of depth moves a row 5 to the right and makes it 10 narrower, and each row
        // lies 10 below the one before. Row 1 at depth 1 is thus at 305, 215 with a width of 140,
        // the numbers the listing check below expects.
        const int depth = depthOf(rows[k]);
        EXPECT_FLOAT_EQ(rows[k]->xform._41, 300.0f + 5.0f * static_cast<float>(depth)) << k;
        EXPECT_FLOAT_EQ(rows[k]->xform._42, 225.0f - 10.0f * static_cast<float>(k)) << k;
        EXPECT_EQ(rows[k]->width, 150 - 10 * depth) << k;
    }
    const std::vector<std::string> listing = EditorPanelListing::list(editor());
    ASSERT_EQ(listing.size(), rows.size());
    const int button = indexOf(rows, row(u"showClassConstructors"));
    // The fields are split by tabs: depth, kind, name, value, x, y, width and height. A read-only
    // row has a closing "ro" as well.
    EXPECT_EQ(listing[static_cast<size_t>(button)], "1\trpc\tshowClassConstructors\t(empty)\t305.0\t" +
                                                        std::to_string(225 - 10 * button) + ".0\t140\t10");
    EXPECT_TRUE(listing[1].starts_with("1\tvalue\tobjectUID\t")) << listing[1];
    EXPECT_TRUE(listing[1].ends_with("\t305.0\t215.0\t140\t10\tro")) << listing[1];

    EditorWidget* name = row(u"levelName");
    const int below = indexOf(rows, name) + 1;
    ASSERT_LT(below, static_cast<int>(rows.size()));
    const float belowY = rows[static_cast<size_t>(below)]->xform._42;
    enter(name, u"");
    // The open edit box doubles the row from 10 to 20, so the rows after it move down by 10 until
    // the commit closes it.
    EXPECT_EQ(name->rowHeight, 20);
    EXPECT_FLOAT_EQ(rows[static_cast<size_t>(below)]->xform._42, belowY - 10.0f);
    typeText(u"Valley\r");
    EXPECT_EQ(editor().levelName, u"Valley");
    EXPECT_EQ(name->rowHeight, 10);
    EXPECT_FLOAT_EQ(rows[static_cast<size_t>(below)]->xform._42, belowY);

    // Committing nothing keeps the value; Delete clears it; a read-only row never edits.
    enter(name, u"\r");
    EXPECT_EQ(editor().levelName, u"Valley");
    enter(name, u"");
    hit(KEY_DELETE);
    typeText(u"\r");
    EXPECT_EQ(editor().levelName, u"");
    auto* uid = static_cast<EditorValueRow*>(row(u"objectUID"));
    ASSERT_TRUE(uid->property->flags & Property::READ_ONLY);
    enter(uid, u"5\r");
    EXPECT_FALSE(uid->bEditing);
    EXPECT_EQ(uid->rowHeight, 10);
    EXPECT_NE(editor().objectUID, 5);
}

TEST_F(LevelEditorTest, F1ListsEveryEditableClassSortedAndCreatesOneAtThePointer) {
    openLevel();
    pointAtLevel(64.7f, 32.2f);
    hit(KEY_F1);
    std::vector<std::u16string> expected;
    // The expected names come from the class registry, so this list needs no upkeep when classes
    // are added.
    for (RuntimeClass* record : RuntimeClassManager::getInstance().classArray) {
        if (record->isKindOf(&EditorObject::classRecord)) {
            expected.push_back(record->getName());
        }
    }
    std::sort(expected.begin(), expected.end());
    std::vector<EditorWidget*> rows = shownRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0]->property->getName(), u"CLASSES");
    std::vector<std::u16string> listed;
    // Row 0 is the heading, so the classes begin at 1.
    for (size_t k = 1; k < rows.size(); ++k) {
        EXPECT_STREQ(EditorPanelListing::kindOf(*rows[k]), "class");
        listed.push_back(rows[k]->property->getName());
    }
    EXPECT_EQ(listed, expected);
    // The comparison above reads the registry on both sides and would still pass if a class
    // dropped out of it. The fixed count catches that, and has to change with the number of
    // editable classes.
    EXPECT_EQ(listed.size(), 59u);

    EditorWidget* terrainRow = row(Terrain::classRecord.getName());
    ASSERT_NE(terrainRow, nullptr);
    const int at = indexOf(rows, terrainRow);
    ASSERT_LT(at + 1, static_cast<int>(rows.size()));
    EditorWidget* next = rows[static_cast<size_t>(at + 1)];
    const float nextY = next->xform._42;
    pointAtPanel(terrainRow->xform._41, terrainRow->xform._42);
    click();
    EXPECT_TRUE(static_cast<EditorContainerRow*>(terrainRow)->bExpanded);
    // The opened class row needs 30 units for its contents, the height of three plain rows, and
    // the next class moves down by that much.
    EXPECT_FLOAT_EQ(next->xform._42, nextY - 30.0f);

    const int objectsBefore = controller().objectList->countChildren();
    // The pointer has gone to the panel since the start of the test, so the place is read here,
    // just before the key that creates the object, and not taken from the first pointAtLevel.
    const V3 pointer = controller().contextGame->mousePosition;
    ctrlHit(KEY_X);
    ASSERT_EQ(controller().objectList->countChildren(), objectsBefore + 1);
    // A new object goes to the end of the list, so the last child is the one just created.
    auto* terrain = static_cast<EditorObject*>(static_cast<RyxBase*>(controller().objectList->lastChild));
    EXPECT_EQ(terrain->getClass(), &Terrain::classRecord);
    EXPECT_TRUE(terrain->isValidUID());
    EXPECT_NE(terrain->proxy.target, nullptr);
    // Coordinates are cut towards zero to whole units: 12.7 becomes 12 and -3.7 becomes -3, where
    // floor would give -4.
    EXPECT_FLOAT_EQ(terrain->position.x, std::trunc(pointer.x));
    EXPECT_FLOAT_EQ(terrain->position.y, std::trunc(pointer.y));
    // The row has no instance left; the construct row of an instance never runs.
    ctrlHit(KEY_X);
    EXPECT_EQ(controller().objectList->countChildren(), objectsBefore + 1);
    frames(3);
}

TEST_F(LevelEditorTest, TheWheelZoomsWithinItsDepthsAndTheMiddleButtonPans) {
    openLevel();
    pointAt(400.0f, 240.0f);
    EXPECT_FLOAT_EQ(eye().z, -400.0f);
    // A notch inwards halves the distance and a notch outwards doubles it, between 25 and 6400.
    // Both lists repeat their last value to show that a further notch changes nothing there.
    for (float depth : {-200.0f, -100.0f, -50.0f, -25.0f, -25.0f}) {
        wheel(-WHEEL_NOTCH);
        EXPECT_FLOAT_EQ(eye().z, depth);
    }
    for (float depth : {-50.0f, -100.0f, -200.0f, -400.0f, -800.0f, -1600.0f, -3200.0f, -6400.0f, -6400.0f}) {
        wheel(WHEEL_NOTCH);
        EXPECT_FLOAT_EQ(eye().z, depth);
    }
    EXPECT_EQ(editor().editorCamera, eye());
    // Four halvings lead from 6400 back to the starting depth: 3200, 1600, 800, 400.
    for (int i = 0; i < 4; ++i) {
        wheel(-WHEEL_NOTCH);
    }
    ASSERT_FLOAT_EQ(eye().z, -400.0f);
    // k is how far the eye moves for one unit of pointer movement. It is 1 at depth 400, and the
    // notch at the end of the round doubles the depth to 800, where it is 2.
    for (float k : {1.0f, 2.0f}) {
        const V3 before = eye();
        press(MIDDLE);
        const V3 pointer = game->input().pointer;
        pointAt(pointer.x + 10.0f, pointer.y - 5.0f);
        // The pointer passes through window coordinates, so the distance really moved can differ
        // slightly from 10 and -5. The eye is compared with the distance read back, not with the
        // one asked for.
        const V3 moved = game->input().pointerDelta;
        release(MIDDLE);
        EXPECT_NEAR(moved.x, 10.0f, 1.0f);
        EXPECT_NEAR(moved.y, -5.0f, 1.0f);
        EXPECT_FLOAT_EQ(eye().x, before.x - moved.x * k);
        EXPECT_FLOAT_EQ(eye().y, before.y - moved.y * k);
        wheel(WHEEL_NOTCH);
    }
    // The loop above ended at 1600. Six halvings reach 25, and the other two notches must be
    // stopped there.
    for (int i = 0; i < 8; ++i) {
        wheel(-WHEEL_NOTCH);
    }
    press(MIDDLE);
    wheel(-WHEEL_NOTCH);
    EXPECT_FLOAT_EQ(eye().z, -25.0f);
    release(MIDDLE);
}

TEST_F(LevelEditorTest, F2OpensTheLevelsSettingsOnceAndTheGridAndShiftCircleShow) {
    openLevel();
    hit(KEY_F2);
    EXPECT_EQ(editor().getEditedObject(), &controller());
    EditorWidget* panel = editor().panel();
    ASSERT_NE(panel, nullptr);
    hit(KEY_F2);
    // Comparing the pointers shows that a second F2 leaves the open panel alone and does not build
    // a new one.
    EXPECT_EQ(editor().panel(), panel);
    for (const char16_t* readOnly : {u"contextGame", u"objectList", u"editor"}) {
        ASSERT_NE(row(readOnly), nullptr) << wideToUtf8(readOnly);
        EXPECT_TRUE(row(readOnly)->property->flags & Property::READ_ONLY) << wideToUtf8(readOnly);
    }
    EXPECT_EQ(gridRectanglesDrawn(), 10);
}

TEST_F(LevelEditorTest, InPlayTheEditorDoesNothing) {
    // With false the level opens for play, so the keys and the wheel that act in the other tests
    // must leave the panel, the eye and the grid as they are.
    openLevel(false);
    const V3 before = eye();
    hit(KEY_F1);
    hit(KEY_F3);
    wheel(-WHEEL_NOTCH);
    EXPECT_EQ(editor().panel(), nullptr);
    EXPECT_EQ(eye().z, before.z);
    EXPECT_EQ(gridRectanglesDrawn(), 0);
}

TEST_F(LevelEditorTest, AnObjectIsSelectedDraggedAndEditedThroughItsPanel) {
    openLevel();
    pointAtLevel(0.0f, 0.0f);
    click();
    ASSERT_EQ(editor().getEditedObject(), &box());
    press();
    pointAtLevel(30.0f, 20.0f);
    release();
    EXPECT_NE(box().position.x, 0.0f);

    EditorWidget* top = editor().panel();
    // The first row serves as the handle of the panel: dragging it moves the panel by the same
    // distance and must not take the selection away from the box behind.
    pointAtPanel(top->xform._41, top->xform._42);
    const V3 panelBefore = editor().panelPosition;
    press();
    pointAtPanel(top->xform._41 + 10.0f, top->xform._42 - 4.0f);
    release();
    EXPECT_FLOAT_EQ(editor().panelPosition.x, panelBefore.x + 10.0f);
    EXPECT_FLOAT_EQ(editor().panelPosition.y, panelBefore.y - 4.0f);
    EXPECT_EQ(editor().getEditedObject(), &box());

    enter(row(u"x"), u"192\r");
    EXPECT_FLOAT_EQ(box().position.x, 192.0f);
    // The edited object hears the change as an edit: a scale of 0 is kept off 0.
    enter(row(u"x", 2), u"0\r");
    // Several rows are named x, and the 2 given to row() selects the one of the scale. Zero ends
    // up on the negative side of the limit, so the sign matters here.
    EXPECT_FLOAT_EQ(box().scale.x, -EditorObject::MIN_EDITOR_SCALE);
    // A pointer takes only what fits its class.
    enter(row(u"pSkin"), u"pop\r");
    EXPECT_EQ(box().pSkin, nullptr);
    for (const char16_t* readOnly : {u"objectUID", u"proxy"}) {
        EXPECT_TRUE(row(readOnly)->property->flags & Property::READ_ONLY) << wideToUtf8(readOnly);
    }
}

TEST_F(LevelEditorTest, PointerRowsTellWhatTheyWouldTakeAndOpenThePalette) {
    openLevel();
    pointAtLevel(0.0f, 0.0f);
    click();
    auto* skinRow = static_cast<EditorPointerRow*>(row(u"pSkin"));
    ASSERT_NE(skinRow, nullptr);
    // The empty text leaves the row in editing without a commit, so it is still waiting for an
    // object when the pointer moves over the box.
    enter(skinRow, u"");
    pointAtLevel(0.0f, 0.0f);
    frame();
    EXPECT_EQ(dispatcherOf().hoverLink.target, &box());
    // The box under the pointer is no Skin, so the row shows its refusing colour, and CTRL+G after
    // this must leave the field null.
    EXPECT_EQ(skinRow->color, EditorPointerRow::REFUSE_COLOUR);
    ctrlHit(KEY_G);
    EXPECT_EQ(box().pSkin, nullptr);

    ctrlHit(KEY_B);
    ContextEditorView& palette = *editor().palette;
    EXPECT_EQ(game->stack().topScreen(), &palette);
    EXPECT_EQ(palette.requiredClass, &Skin::classRecord);
    EXPECT_EQ(palette.targetObject.target, &box());
    // A press over the palette between its thumbnails picks nothing behind it and closes it.
    const float spots[][2] = {{0, 0}, {0, -150}, {-250, -150}, {250, -150}, {-250, 0}, {250, 0}, {0, 150}};
    // Where the thumbnails lie depends on the loaded resources, so the loop tries spots until one
    // is free, and the assertion after it ends the test if none is. Spots count from the middle of
    // the view: adding 400 and 240 turns (-250, -150) into (150, 90).
    for (const auto& spot : spots) {
        pointAt(spot[0] + 400.0f, spot[1] + 240.0f);
        // The hover flags are brought up to date by a frame, so they cannot be read straight after
        // the pointer moves.
        frame();
        if (!isAnyThumbnailHovered(palette)) {
            break;
        }
    }
    ASSERT_FALSE(isAnyThumbnailHovered(palette));
    click();
    EXPECT_NE(dispatcherOf().getFocus(), &box());
    // The click only asks the palette to close; the stack drops it in the frames that follow.
    frames(2);
    EXPECT_NE(game->stack().topScreen(), &palette);
    EXPECT_EQ(box().pSkin, nullptr);
}

TEST_F(LevelEditorTest, ACopyGoesBesideTheOriginalWithTheFocusAndDeletingItClosesThePanel) {
    openLevel();
    pointAtLevel(0.0f, 0.0f);
    click();
    ctrlHit(KEY_V);
    auto* copy = dynamic_cast<ZynObject*>(dispatcherOf().getFocus());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, &box());
    EXPECT_FLOAT_EQ(copy->position.x, box().position.x + 10.0f);
    EXPECT_FLOAT_EQ(copy->position.y, box().position.y - 10.0f);
    EXPECT_EQ(editor().getEditedObject(), copy);
    // The key goes to the object with the focus, which is now the copy. The editor has to let go
    // of it too, or the panel would show a deleted object.
    hit(KEY_DELETE);
    frames(2);
    EXPECT_EQ(editor().getEditedObject(), nullptr);
    EXPECT_EQ(editor().panel(), nullptr);
}

TEST_F(LevelEditorTest, TheClassListButtonAndQuittingWithThePaletteOpenFreeEverythingOnce) {
    openLevel();
    hit(KEY_F3);
    EditorWidget* button = row(u"showClassConstructors");
    ASSERT_NE(button, nullptr);
    pointAtPanel(button->xform._41, button->xform._42);
    click();
    ctrlHit(KEY_X);
    ASSERT_NE(row(u"CLASSES"), nullptr);
    // The command replaced the very panel that held its button, so some frames are run to show
    // that the editor carries on after the swap.
    frames(3);

    pointAtLevel(0.0f, 0.0f);
    click();
    enter(row(u"pSkin"), u"");
    ctrlHit(KEY_B);
    ASSERT_EQ(game->stack().topScreen(), editor().palette.get());
    // The palette is on the stack and also held by the editor when the game goes. Nothing is
    // checked after this: freeing it twice would show as a crash.
    game.reset();
}

TEST_F(LevelEditorTest, EditModeComesFromTheArgumentOnlyWithTheDebugLockOpen) {
    const std::vector<uint8_t> level = newLevel();
    commandLineArguments.push_back(u"-edit");
    for (bool bLocked : {true, false}) {
        // In the locked round the argument has no effect but a log line, which the last check
        // looks for; in the open round the same argument turns editing on.
        ryx->bDebugLocked = bLocked;
        play(level);
        EXPECT_EQ(server().bEditing, !bLocked) << bLocked;
        // The first level has to leave the stack before the next round plays the same one again.
        runner->bFinished = true;
        frames(2);
    }
    // The argument list and the lock outlive this test, so both are put back for the tests after
    // it.
    commandLineArguments.pop_back();
    ryx->bDebugLocked = true;
    EXPECT_NE(log().find("is ignored"), std::string::npos);
}

TEST_F(LevelEditorTest, AnObjectWithoutSkinShowsItsClassAndUidOnlyInTheEditorsFullView) {
    openLevel();
    FontQuad* font = useGlyphFont();
    const std::u16string label = formatString(u"%s %d", box().getClass()->getName(), box().objectUID);
    EXPECT_EQ(label.substr(0, 1), u"_");
    // Drawing the label with the same flags gives the text and its place in one value, so the test
    // need not work out the layout itself.
    const DrawnText expected =
        drawnBy([&] { font->drawTextOn(&box(), EditorObject::LABEL_TEXT_FLAGS, label); });
    EXPECT_EQ(expected.text, label);
    EXPECT_TRUE(contains(textsOfFrame(), expected));
    editor().bCleanView = true;
    EXPECT_FALSE(contains(textsOfFrame(), expected));
}

TEST_F(LevelEditorTest, HeldLeftShiftMeasuresFromTheEditedObjectToThePointer) {
    openLevel();
    pointAtLevel(0.0f, 0.0f);
    click();
    ASSERT_EQ(editor().getEditedObject(), &box());
    FontQuad* font = useGlyphFont();
    pointAtLevel(30.0f, 40.0f);
    // Without left shift only the labels of the objects without skin.
    const std::vector<DrawnText> labels = textsOfFrame();

    // The measures hang from the level's own pointer position, so that is read back instead of
    // trusting 30 and 40, which may shift a little on the way through the window.
    const V3 pointer = box().findContext()->mousePosition;
    const V3 d = pointer - box().position;
    const double angle = std::atan2(double(d.y), double(d.x));
    // The three lines stand 15, 25 and 35 below the pointer: length, angle in radians, angle in
    // degrees. For an offset of exactly 30, 40 they would read 50.0, 0.927 rad and 53.1 deg.
    const struct {
        float drop;
        std::u16string text;
    } measures[] = {{15.0f, formatString(u"%.1lf", std::sqrt(double(d.x) * d.x + double(d.y) * d.y))},
                    {25.0f, formatString(u"%.3lf rad", angle)},
                    {35.0f, formatString(u"%.1lf deg", angle * 360.0 / 6.2831855)}};
    EXPECT_NEAR(angle, 0.927, 0.05);
    platform::injectKeyboardKey(KEY_SHIFT, true);
    const std::vector<DrawnText> texts = textsOfFrame();
    // An injected key stays down until it is let go, and would go on adding measures to later
    // frames.
    platform::injectKeyboardKey(KEY_SHIFT, false);
    for (const auto& measure : measures) {
        const DrawnText expected = drawnBy([&] {
            font->drawText(pointer.x, pointer.y - measure.drop, pointer.z,
                           UColor(EditorObject::MEASURE_COLOUR), EditorObject::MEASURE_TEXT_FLAGS,
                           measure.text);
        });
        EXPECT_TRUE(contains(texts, expected)) << wideToUtf8(measure.text);
    }
    // Exactly three texts may join the labels, so a stray or doubled one fails even if the three
    // expected are there.
    EXPECT_EQ(texts.size(), labels.size() + 3) << testing::PrintToString(stringsOf(texts));
}

TEST_F(LevelEditorTest, TheEditedHullNumbersItsSegmentsAtTheirNormalTicks) {
    openLevel();
    pointAtLevel(0.0f, 0.0f);
    click();
    ctrlHit(KEY_H);
    Hull* hull = box().pHull;
    ASSERT_NE(hull, nullptr);
    ASSERT_EQ(editor().getEditedObject(), hull);
    for (const V3& point : {V3(-60.0f, 20.0f, 0.0f), V3(0.0f, 40.0f, 0.0f), V3(60.0f, 20.0f, 0.0f)}) {
        pointAtLevel(point.x, point.y);
        hit(KEY_A);
    }
    // The points form an open chain, so three of them give two segments and not three.
    ASSERT_EQ(hull->countSegments(), 2);
    FontQuad* font = useGlyphFont();
    const std::vector<DrawnText> texts = textsOfFrame();
    EXPECT_EQ(texts.size(), 4u) << "two labels and two numbers: " << testing::PrintToString(stringsOf(texts));
    const std::vector<Vertex> lines = hull->buildOutlineVertices();
    for (int i = 0; i < hull->countSegments(); ++i) {
        // Each segment has four vertices in the outline, and the last of them is the tip of its
        // normal tick: index 3 for segment 0 and 7 for segment 1.
        const Vertex& tip = lines[static_cast<size_t>(4 * i + 3)];
        const std::u16string number = formatString(u"%d", hull->getSegment(i)->serialNumber);
        const DrawnText expected = drawnBy([&] {
            font->drawText(tip.x, tip.y, tip.z, UColor(0xffffffffu), Hull::SERIAL_NUMBER_TEXT_FLAGS, number);
        });
        EXPECT_TRUE(contains(texts, expected)) << i;
    }
    EXPECT_NE(hull->getSegment(0)->serialNumber, hull->getSegment(1)->serialNumber);

    pointAtLevel(0.0f, 0.0f);
    click();
    EXPECT_NE(editor().getEditedObject(), hull);
    std::vector<std::string> labels = stringsOf(texts);
    // A label is a class name, a space and a number, while a serial number has no space, so this
    // leaves just the labels.
    std::erase_if(labels, [](const std::string& text) { return text.find(' ') == std::string::npos; });
    EXPECT_EQ(stringsOf(textsOfFrame()), labels) << "a hull that is not edited shows no numbers";
}

} // namespace
