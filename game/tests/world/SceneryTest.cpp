/*
 * Checks how plants cut their image and follow a terrain, and how wood signs place and aim their
 * decoration. The fixture registers the bush and sign frames before a test creates an object. A
 * test then changes public fields and calls editorChanged, update or a position setter, since the
 * sprite and decoration are derived from those fields. One test goes through key events instead.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/Event.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "world/Terrain.h"
#include "world/Vegetation.h"
#include "world/WoodSign.h"

#include <memory>
#include <string>

namespace {

class SceneryTest : public WorldTest {
  protected:
    // "bush:0" cuts the pixels 10 to 21 across and 0 to 32 down of a 64 by 64 image; "woodsign:0" to
    // "woodsign:4" are 40 by 20 frames.
    SceneryTest()
        : bushImage(std::make_unique<Texture>(64, 64, 0)), signImage(std::make_unique<Texture>(64, 64, 0)) {
        ResourceManager& resources = *ryx->pResourceManager;
        bush = newFrame(*bushImage);
        bush->setSourceRect(10, 0, 32, 21);
        resources.addResource(bush, u"bush:0");
        for (int frame = 0; frame < WoodSign::TYPE_COUNT; ++frame) {
            Quad* quad = newFrame(*signImage);
            quad->setSize(40, 20);
            resources.addResource(quad, u"woodsign:" + std::u16string(1, char16_t(u'0' + frame)));
            signFrames[frame] = quad;
        }
        signFrames[0]->setAnchor(Vegetation::ANCHOR_BOTTOM_CENTRE);
    }

    static Quad* newFrame(Texture& texture) {
        auto* quad = new Quad;
        quad->pTexture = &texture;
        texture.addChild(quad);
        return quad;
    }

    Vegetation* addVegetation(Quad* image, V3 position) {
        auto* plant = new Vegetation;
        stage.server->registerObject(plant, 0);
        plant->construct(image);
        plant->rpcNetPostReplicate();
        plant->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(plant);
        plant->editorSetPosition(position.x, position.y, position.z);
        return plant;
    }

    std::unique_ptr<Texture> bushImage;
    std::unique_ptr<Texture> signImage;
    Quad* bush = nullptr;
    Quad* signFrames[WoodSign::TYPE_COUNT] = {};
    // Declared last and so destroyed first, before the textures that the frames point to.
    WorldStage stage;
};

TEST_F(SceneryTest, TheSpriteCutsEachSideFromWhatThePreviousCutLeft) {
    Vegetation* plant = addVegetation(bush, {0, 0, 0});
    auto* skin = static_cast<Quad*>(plant->pSkin);
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->sourceRect, (PixelRect{10, 0, 32, 21}));
    EXPECT_NEAR(skin->anchor.y, -16, TOLERANCE);
    // Left goes first: half of the 11 pixels from 10 to 21 moves that edge to 15, rounded down.
    // Right takes half of the 6 that remain, giving 18, not half of the original 11. Likewise top
    // moves to 16, and bottom takes half of the 16 left, giving 24. PixelRect lists left, top,
    // bottom, right.
    plant->left = 0.5f;
    plant->right = 0.5f;
    plant->top = 0.5f;
    plant->bottom = 0.5f;
    plant->editorChanged();
    EXPECT_EQ(skin->sourceRect, (PixelRect{15, 16, 24, 18}));
    EXPECT_EQ(plant->material, Vegetation::MATERIAL_LEAVES);
}

TEST_F(SceneryTest, APlantKeepsItsHeightAboveAndOffsetFromItsTerrain) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    Vegetation* loose = addVegetation(bush, {30, 77, 0});
    EXPECT_EQ(loose->position, V3(30, 77, 0));
    EXPECT_EQ(loose->terrainHoverY, 0.0f);

    Vegetation* plant = addVegetation(bush, {0, 0, 0});
    plant->pTerrain.link(terrain);
    // x 130 lies 0.3 of the way from a column 400 high to one 700 high, so the ground is 490 and
    // the plant stands at 500.
    float ground = 0;
    terrain->getHeightAt(130, &ground, nullptr);
    plant->editorSetPosition(130, ground + 10, 0);
    EXPECT_NEAR(plant->terrainHoverY, 10, TOLERANCE);
    EXPECT_NEAR(plant->terrainDeltaX, 130, TOLERANCE);

    terrain->editorSetPosition(40, -25, 0);
    plant->editorChanged();
    float moved = 0;
    // The height is asked at the plant's old x, 130, although the plant moves to 170. That is 90
    // from the terrain's centre, so the ground is 370 - 25 = 345 and the plant's y 355.
    terrain->getHeightAt(130, &moved, nullptr);
    EXPECT_NEAR(plant->position.x, 170, TOLERANCE);
    EXPECT_NEAR(plant->position.y, moved + 10, TOLERANCE);
}

TEST_F(SceneryTest, APlantWithoutAnImageIsFatal) {
    const std::u16string text = fatalTextOf([&] { addVegetation(nullptr, {0, 0, 0}); });
    EXPECT_NE(text.find(u"pRefQuad != NULL"), std::u16string::npos);
    EXPECT_NE(text.find(u"Vegetation::local_construct"), std::u16string::npos);
}

TEST_F(SceneryTest, TheSignsDecorationFollowsItsTypeInTheSignsFrame) {
    WoodSign sign;
    EXPECT_EQ(sign.pSkin, signFrames[0]);
    EXPECT_EQ(sign.deco.pSkin, signFrames[1]);
    const V3 anchor = signFrames[0]->anchor;
    struct Case {
        int type;
        Quad* skin;
        V3 offset;
    };
    // Type 0 has no decoration skin but still gets a position. Type 1 stands last, so its frame is
    // the current one when the out-of-range type 7 follows.
    for (const Case& c :
         {Case{0, nullptr, {}}, Case{2, signFrames[2], {0, 18, 0}}, Case{3, signFrames[3], {0, 18, 0}},
          Case{4, signFrames[4], {-4, 0, 0}}, Case{1, signFrames[1], {}}}) {
        SCOPED_TRACE(c.type);
        sign.type = c.type;
        sign.update();
        EXPECT_EQ(sign.deco.pSkin, c.skin);
        EXPECT_EQ(sign.deco.position, anchor + c.offset);
    }
    sign.type = 7;
    sign.decoRotationZ = 0.5f;
    // No update call follows: setPosition itself has to carry the type and rotation over to the
    // decoration.
    sign.setPosition(100, 50, 0);
    EXPECT_EQ(sign.deco.pSkin, signFrames[1]);
    EXPECT_FLOAT_EQ(sign.deco.rotation.z, 0.5f);
    // At the anchor, the decoration lands on the sign's own position.
    const V3 world = sign.deco.local2world({0, 0, 0});
    EXPECT_NEAR(world.x, 100, TOLERANCE);
    EXPECT_NEAR(world.y, 50, TOLERANCE);
}

TEST_F(SceneryTest, HoldingAAimsTheSignsDecorationAtThePointer) {
    auto* sign = new WoodSign;
    stage.server->registerObject(sign, 0);
    sign->construct();
    sign->rpcNetPostReplicate();
    sign->rpcNetPostReplicateGlobal();
    stage.controller()->objectList->rpcAddChild(sign);
    sign->editorSetPosition(100, 50, 0);
    sign->rotation.z = 0.25f;
    sign->update();
    for (const int modifiers : {RyxInput::MODIFIERS_NONE, RyxInput::MODIFIERS_CONTROL}) {
        releaseKeys();
        holdKey(WoodSign::KEY_A, modifiers);
        // The pointer is straight above the sign at (100, 50), an angle of pi/2. The sign's own
        // 0.25 is taken off because the decoration turns within the sign's frame, leaving about
        // 1.3208.
        movePointer(*sign, {100, 150, 0}, {100, 150, 0});
        EXPECT_TRUE(send(Event::KEY, sign));
        EXPECT_NEAR(sign->decoRotationZ, 1.57079637f - 0.25f, TOLERANCE);
        EXPECT_NEAR(sign->deco.rotation.z, sign->decoRotationZ, TOLERANCE);
        // Cleared so that the second pass can't succeed on the angle the first one left.
        sign->decoRotationZ = 0;
    }
    releaseKeys();
    // Left of the sign the angle would be pi, so a value still at 0 shows that nothing is aimed
    // once the keys are released.
    movePointer(*sign, {0, 50, 0}, {0, 50, 0});
    send(Event::KEY, sign);
    EXPECT_EQ(sign->decoRotationZ, 0.0f);
}

} // namespace
