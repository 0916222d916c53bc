/*
 * Checks the resource palette, a screen that shows named resources as thumbnails and writes the
 * picked one into a field. The fixture sets the resource manager's own entries aside for the
 * length of a test, so the palette lists just what the test registers. A test hands pickResource a
 * target object, the address of a field and a class; a press on a visible thumbnail then fills the
 * field and sends the target a value-changed event. Hovering, filtering and closing take effect in
 * frames, so input is followed by one or more of them before the result is read.
 */
#include "core/Ryx.h"
#include "editor/ContextEditorView.h"
#include "editor/EditorPaletteEntry.h"
#include "editor/EditorWidget.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "object/ChildIterator.h"
#include "object/Event.h"
#include "render/Camera.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/MenuScreenTest.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

// Hears the value-changed events sent to it.
class PickTarget : public RyxBase {
  public:
    // Reports each event as handled but counts only value changes, so a test can tell one notice
    // from two or none.
    bool handleEvent(Event& event) override {
        if (event.type == EditorWidget::EVENT_VALUE_CHANGED) {
            ++changes;
        }
        return true;
    }
    int changes = 0;
};

// The palette over a registry of the test's own: skins of given sizes, and one resource that is no skin.
class ResourcePaletteTest : public MenuScreenTest {
  protected:
    void SetUp() override {
        MenuScreenTest::SetUp();
        ResourceManager& resources = *ryx->pResourceManager;
        // The saved maps start out empty, so swapping empties both directions of the registry
        // together. The same swap in TearDown brings the old contents back.
        std::swap(savedByName, resources.resourceByName);
        std::swap(savedByResource, resources.nameByResource);
    }
    void TearDown() override {
        ResourceManager& resources = *ryx->pResourceManager;
        std::swap(savedByName, resources.resourceByName);
        std::swap(savedByResource, resources.nameByResource);
        // The base is torn down last, when the manager has its own entries again.
        MenuScreenTest::TearDown();
    }

    Skin* addSkin(const std::u16string& name, float width, float height) {
        // The fixture owns the skins and the registry gets plain pointers. Holding each skin by
        // unique_ptr keeps its address valid when the vector grows.
        skins.push_back(std::make_unique<Skin>());
        Skin* skin = skins.back().get();
        skin->width = width;
        skin->height = height;
        ryx->pResourceManager->addResource(skin, name);
        return skin;
    }

    std::vector<EditorPaletteEntry*> entries() {
        std::vector<EditorPaletteEntry*> found;
        for (ChildIterator it(&palette, 0); !it.bDone; it.next()) {
            // The cast is unchecked and rests on the palette having entries as its only children.
            found.push_back(static_cast<EditorPaletteEntry*>(static_cast<RyxBase*>(it.current)));
        }
        return found;
    }

    // One frame of the palette on top of the stack, with the pointer at the camera-space point.
    void pressAt(float x, float y) {
        RyxInput& in = input();
        // Camera space has its origin in the middle of the view, so 400 and 240 are added to get
        // screen coordinates, which are then turned into window pixels.
        const V3 window = in.screenToWindow(V3(x + 400.0f, y + 240.0f, 0.0f));
        in.onMouseMove(static_cast<int>(window.x), static_cast<int>(window.y));
        // This frame lets the palette find the thumbnail under the new position; the press then
        // picks what is already hovered.
        frame();
        in.onMouseButtonDown(static_cast<int>(window.x), static_cast<int>(window.y), 0);
        frame();
        in.onMouseButtonUp(static_cast<int>(window.x), static_cast<int>(window.y), 0);
        frame();
    }

    // The shell's frame, ended as the engine ends it.
    void frame() {
        shell.frame();
        // Without this the next frame would read the same character again.
        input().typedCharacter = 0;
    }

    std::unordered_map<std::u16string, RyxBase*> savedByName;
    std::unordered_map<RyxBase*, std::u16string> savedByResource;
    std::vector<std::unique_ptr<Skin>> skins;
    // The stack is given the address of this member, so a test that pushes the palette must finish
    // it and run a frame before it ends.
    ContextEditorView palette;
    PickTarget target;
    RyxBase* field = nullptr;
};

TEST_F(ResourcePaletteTest, ThumbnailsAreAtMostFortyUnits) {
    // These sizes fit a scale of 40 over the longer side, but at most a half. For 200 x 100 it is
    // 40 / 200 = 0.2; for 30 x 60 the quotient would be 0.67, so 0.5 holds and gives 15 x 30.
    EXPECT_FLOAT_EQ(200.0f * ContextEditorView::thumbnailScale(200, 100), 40.0f);
    EXPECT_FLOAT_EQ(100.0f * ContextEditorView::thumbnailScale(200, 100), 20.0f);
    EXPECT_FLOAT_EQ(30.0f * ContextEditorView::thumbnailScale(30, 60), 15.0f);
    EXPECT_FLOAT_EQ(60.0f * ContextEditorView::thumbnailScale(30, 60), 30.0f);
    EXPECT_FLOAT_EQ(ContextEditorView::thumbnailScale(80, 10), 0.5f);
}

TEST_F(ResourcePaletteTest, EntriesAreSortedAndLaidOutInRowsFromTheTopLeft) {
    // Adding the names in falling order shows that the palette sorts them, and the two digits keep
    // skin02 ahead of skin10.
    for (int i = 21; i >= 1; --i) {
        addSkin(formatString(u"skin%02d", i), 80.0f, 80.0f);
    }
    RyxBase notASkin;
    ryx->pResourceManager->addResource(&notASkin, u"aSound");
    palette.pickResource(&target, &field, &Skin::classRecord);
    const std::vector<EditorPaletteEntry*> shown = entries();
    // 22 resources are registered, but aSound is no Skin and is left out.
    ASSERT_EQ(shown.size(), 21u);
    EXPECT_EQ(shown[0]->resourceName, u"skin01");
    EXPECT_FLOAT_EQ(shown[0]->sprite.position.x, -360.0f);
    EXPECT_FLOAT_EQ(shown[0]->sprite.position.y, 200.0f);
    EXPECT_FLOAT_EQ(shown[0]->sprite.scale.x, 0.5f);
    // A row holds 20 thumbnails, 40 apart: -360 + 19 * 40 = 400. The 21st starts the next row at
    // 200 - 40 = 160.
    EXPECT_FLOAT_EQ(shown[19]->sprite.position.x, 400.0f);
    EXPECT_FLOAT_EQ(shown[19]->sprite.position.y, 200.0f);
    EXPECT_FLOAT_EQ(shown[20]->sprite.position.x, -360.0f);
    EXPECT_FLOAT_EQ(shown[20]->sprite.position.y, 160.0f);
    EXPECT_FLOAT_EQ(palette.pCamera->eye.z, -400.0f);

    // The same class again keeps the grid and its place but resets the zoom.
    palette.pCamera->eye = V3(30.0f, 20.0f, -1600.0f);
    palette.pickResource(&target, &field, &Skin::classRecord);
    EXPECT_EQ(entries(), shown);
    EXPECT_FLOAT_EQ(palette.pCamera->eye.x, 30.0f);
    EXPECT_FLOAT_EQ(palette.pCamera->eye.z, -400.0f);
    // Another class rebuilds and centres it; what is no skin shows the generic icon.
    Skin* icon = addSkin(ContextEditorView::GENERIC_ICON, 16.0f, 16.0f);
    palette.pickResource(&target, &field, &RyxBase::classRecord);
    // The 21 skins, aSound and the icon itself all derive from RyxBase, which makes 23.
    ASSERT_EQ(entries().size(), 23u);
    EXPECT_EQ(entries()[0]->resourceName, u"aSound");
    EXPECT_EQ(entries()[0]->sprite.pSkin, icon);
    EXPECT_FLOAT_EQ(palette.pCamera->eye.x, 0.0f);
}

TEST_F(ResourcePaletteTest, APressPicksTheHoveredShownEntryAndAlwaysCloses) {
    // The pointer's press effect draws on the glint.
    ryx->pResourceManager->addResource(savedByName.at(u"glint:0"), u"glint:0");
    Skin* snow = addSkin(u"snow", 80.0f, 80.0f);
    addSkin(u"sky", 80.0f, 80.0f);
    addSkin(u"snail", 80.0f, 80.0f);
    stack().pushContext(&palette);
    palette.pickResource(&target, &field, &Skin::classRecord);
    frame();
    // After the glint: "sky", "snail", "snow".
    pressAt(0.0f, 0.0f);
    // No thumbnail lies in the middle of the view, so this press picks nothing, yet it still
    // closes the palette.
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(target.changes, 0);
    EXPECT_TRUE(palette.bFinished);
    frame();
    EXPECT_NE(stack().topScreen(), &palette);

    stack().pushContext(&palette);
    palette.pickResource(&target, &field, &Skin::classRecord);
    input().onCharacterTyped(u's');
    input().onCharacterTyped(u'n');
    frame();
    frame();
    EXPECT_EQ(palette.filter, u"sn");
    const std::vector<EditorPaletteEntry*> shown = entries();
    // The filter hides entries without removing them, so the count stays at four with the glint,
    // and the indices keep their meaning.
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_TRUE(shown[1]->sprite.bHidden);
    EXPECT_FALSE(shown[2]->sprite.bHidden);
    EXPECT_FALSE(shown[3]->sprite.bHidden);
    // The hidden "sky" is neither hovered nor picked.
    pressAt(shown[1]->sprite.position.x, shown[1]->sprite.position.y);
    EXPECT_EQ(field, nullptr);
    frame();

    stack().pushContext(&palette);
    palette.pickResource(&target, &field, &Skin::classRecord);
    // Opening it again clears the filter but keeps the grid for the same class, so the pointers in
    // shown are still good for the press below.
    EXPECT_TRUE(palette.filter.empty());
    frame();
    pressAt(shown[3]->sprite.position.x, shown[3]->sprite.position.y);
    EXPECT_EQ(field, snow);
    // Only the last of the three presses hit a visible thumbnail, so there is exactly one notice.
    EXPECT_EQ(target.changes, 1);
    frame();
}

TEST_F(ResourcePaletteTest, BackspaceEmptiesTheFilter) {
    addSkin(u"sky", 80.0f, 80.0f);
    stack().pushContext(&palette);
    palette.pickResource(&target, &field, &Skin::classRecord);
    input().onCharacterTyped(u'q');
    frame();
    frame();
    EXPECT_TRUE(entries()[0]->sprite.bHidden);
    input().onCharacterTyped(u'\b');
    frame();
    EXPECT_TRUE(palette.filter.empty());
    EXPECT_FALSE(entries()[0]->sprite.bHidden);
    // Nothing was pressed to close the palette, so it is finished by hand to get it off the stack
    // before the fixture destroys it.
    palette.bFinished = true;
    frame();
}

} // namespace
