/*
 * Plants are set up in a WorldStage and checked for how they bend: the spring's swing, the hero's
 * push, an editor drag, the segment limit, the collision outline and the seat on terrain. Each
 * fixture test gets its plant from addPlant, changes a field or sends an event, then reads the
 * spring, the skin or a contact point. The path under test runs from a force on the spring through
 * tick to the spring's position, and from there to the bend of the sprite. A changed field reaches
 * the skin or hull only after rpcNetPostReplicate or editorChanged, so the tests call one of them
 * before looking.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Context.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/Event.h"
#include "render/ArcBentSprite.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/MathUtils.h"
#include "world/Hull.h"
#include "world/Spring.h"
#include "world/Terrain.h"
#include "world/VegetationBend.h"
#include "world/Xsect.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

class VegetationBendTest : public WorldTest {
  protected:
    // "branch:0" is a 16 by 64 image, laid turned along the arc: a straight 64 by 16 sprite.
    VegetationBendTest() : image(std::make_unique<Texture>(16, 64, 0)) {
        branch = new Quad;
        branch->pTexture = image.get();
        image->addChild(branch);
        branch->setSourceRect(0, 0, 64, 16);
        ryx->pResourceManager->addResource(branch, u"branch:0");
    }

    // Takes a plant through registration, construction, both post-replicate calls, listing, hull
    // and update, in that order. The hull has to exist before a test adds points to it or stands
    // the hero on the plant. A null refQuad ends in the fatal error that
    // MissingOrEmptyImagesAreSafe captures.
    VegetationBend* addPlant(Quad* refQuad) {
        auto* plant = new VegetationBend;
        stage.server->registerObject(plant, 0);
        plant->construct(refQuad);
        plant->rpcNetPostReplicate();
        plant->rpcNetPostReplicateGlobal();
        stage.controller()->objectList->rpcAddChild(plant);
        plant->createHull();
        plant->update();
        return plant;
    }

    // The hero standing at a local point (the plant has a hull, as one he stands on does) of the plant, the
    // point below one unit lower (local).
    static void standAt(VegetationBend& plant, V3 local) {
        const V3 below = local - V3{0, 1, 0};
        plant.onHeroStandsOn(nullptr, plant.local2world(local), plant.local2world(below));
    }

    // Declared before stage, so it is destroyed after it: the stage is torn down while the texture
    // its plants draw from still exists.
    std::unique_ptr<Texture> image;
    Quad* branch = nullptr;
    WorldStage stage;
};

// Starts the spring at rest, 0.1 away from its middle. The angle is carried in the y component,
// the same one the hero's push and the sprite's bend use.
void setUpPlantSpring(Spring& spring) {
    spring.mass = VegetationBend::SPRING_MASS;
    spring.k = VegetationBend::SPRING_K;
    spring.damping = VegetationBend::SPRING_DAMPING;
    spring.position.y = 0.1f;
}

TEST(VegetationBendSpring, ThePlantsSpringSwingsBackFromATenthOfARadian) {
    Spring frame;
    setUpPlantSpring(frame);
    frame.tick(0, 1.0 / 60);
    // From rest, the drop of 0.0055556 is 20 times the squared tick (20 / 3600).
    EXPECT_FLOAT_EQ(frame.position.y, 0.0944444463f);
    Spring once;
    setUpPlantSpring(once);
    once.tick(0, 0.1);
    // One single step of that kind over 0.1 s would drop 20 * 0.01 = 0.2 and end at -0.1. The
    // expected -0.036 therefore also pins how a long tick is handled.
    EXPECT_FLOAT_EQ(once.position.y, -0.0359999985f);
}

TEST_F(VegetationBendTest, TheHeroPushesTheSpringByHisLeverOnThePlant) {
    stage.addHero({0, 0, 0});
    VegetationBend* plant = addPlant(branch);
    ASSERT_NE(plant->pSkin, nullptr);
    ASSERT_FLOAT_EQ(plant->pSkin->width, 64);
    ASSERT_FLOAT_EQ(plant->pSkin->height, 16);
    EXPECT_FLOAT_EQ(plant->rotation.z, kPi / 2);
    EXPECT_EQ(plant->material, VegetationBend::MATERIAL_LEAVES);

    // The push grows with the distance from the plant's left end as a share of its width of 64: x
    // = 32 gives (32 + 32) / 64 = 1, x = -32 gives 0 and x = 0 gives a half, which is -0.496
    // against -0.992. Each call replaces the force of the one before; otherwise the second could
    // not read 0.
    standAt(*plant, {32, 8, 0});
    EXPECT_NEAR(plant->spring.force.y, -0.992277861f, TOLERANCE);
    standAt(*plant, {-32, 0, 0});
    EXPECT_NEAR(plant->spring.force.y, 0, TOLERANCE);
    standAt(*plant, {0, 8, 0});
    EXPECT_NEAR(plant->spring.force.y, -0.49613893f, TOLERANCE);
    // The tick turns the last force into movement and clears it: -0.49613893 / 36 = -0.01378164
    // after a sixtieth of a second. A push therefore lasts one tick unless the hero is still
    // standing there. The base bend adds nothing here, so the sprite's bend equals the spring's
    // position.
    plant->tick(0, 1.0 / 60);
    EXPECT_NEAR(plant->spring.position.y, -0.0137816379f, 1e-6f);
    EXPECT_EQ(plant->spring.force, V3());
    EXPECT_NEAR(static_cast<ArcBentSprite*>(plant->pSkin)->bend, -0.0137816379f, 1e-6f);
}

TEST_F(VegetationBendTest, ABDragTurnsTheBaseBendWithinHalfATurn) {
    VegetationBend* plant = addPlant(branch);
    plant->baseBendAngle = 3.0f;
    Context* context = plant->findContext();
    ASSERT_NE(context, nullptr);
    // Seen from the plant, the mouse goes from straight right to straight up, a quarter turn of
    // +1.5708. The base bend becomes 3 + 1.5708 = 4.5708, which is past half a turn, so a full
    // turn is taken off: 4.5708 - 6.2832 = -1.7124.
    context->previousMousePosition = plant->position + V3{10, 0, 0};
    context->mousePosition = plant->position + V3{0, 10, 0};
    holdKey(VegetationBend::KEY_B);
    EXPECT_TRUE(send(Event::DRAG, plant));
    EXPECT_NEAR(plant->baseBendAngle, -1.71238899f, 1e-5f);
    releaseKeys();
    // With 1 as the second argument for the key, the drag must leave the angle as it was.
    holdKey(VegetationBend::KEY_B, 1);
    send(Event::DRAG, plant);
    EXPECT_NEAR(plant->baseBendAngle, -1.71238899f, 1e-5f);
}

TEST_F(VegetationBendTest, ADragFromAnAngleManyTurnsAwayEndsWithinHalfATurn) {
    VegetationBend* plant = addPlant(branch);
    Context* context = plant->findContext();
    ASSERT_NE(context, nullptr);
    holdKey(VegetationBend::KEY_B);
    // At 1e30 neighbouring floats lie much further apart than a full turn, so taking off one turn
    // at a time would never change the value. Infinity and NaN have no remainder at all, yet the
    // drag must still end on a finite angle within half a turn.
    for (float stored : {1e30f, -3e9f, INFINITY, NAN}) {
        plant->baseBendAngle = stored;
        context->previousMousePosition = plant->position + V3{10, 0, 0};
        context->mousePosition = plant->position + V3{0, 10, 0};
        EXPECT_TRUE(send(Event::DRAG, plant));
        EXPECT_TRUE(std::isfinite(plant->baseBendAngle)) << stored;
        EXPECT_LE(std::fabs(plant->baseBendAngle), kPi) << stored;
    }
}

TEST_F(VegetationBendTest, BendSegmentsOutsideTheirLimitAreUsedClamped) {
    VegetationBend* plant = addPlant(branch);
    const struct {
        int32_t stored;
        // The range in use is 1 to 256: zero and negative counts become 1, INT32_MAX becomes 256,
        // and 12 passes unchanged.
        int32_t used;
    } rows[] = {{0, 1}, {-7, 1}, {INT32_MAX, 256}, {12, 12}};
    for (const auto& row : rows) {
        plant->bendSegments = row.stored;
        plant->rpcNetPostReplicate();
        EXPECT_EQ(static_cast<ArcBentSprite*>(plant->pSkin)->segments, row.used) << row.stored;
        // The limit applies to the sprite alone. The stored field keeps its value, so saving the
        // plant would not alter it.
        EXPECT_EQ(plant->bendSegments, row.stored);
    }
}

TEST_F(VegetationBendTest, TheCollisionOutlineBendsWithTheSprite) {
    VegetationBend* plant = addPlant(branch);
    // The plant is turned a quarter turn, so a local point (x, 8) lies at (-8, x) in the world.
    // The edge from (0, 8) to (64, 8) becomes an upright line at x = -8, and a path at height 40
    // meets it at local x = 40.
    plant->pHull->addHullPoint(0, 8, 0, true);
    plant->pHull->addHullPoint(64, 8, 0, true);
    // Grown upwards, the plant's top edge faces -x in the world; a path from the left meets it.
    auto contactAtHeight = [&](float y) {
        // Begins a new frame before each query, so that the second one meets the outline as
        // editorChanged left it.
        nextFrame();
        Xsect query(-60, y, 0, 30, y, 0, 0);
        query.gatherHulls();
        EXPECT_TRUE(query.checkHits());
        query.handleHit(XSECT_STOP);
        return query.destWorld;
    };
    const V3 straight = contactAtHeight(40);
    EXPECT_NEAR(straight.x, -8, TOLERANCE);
    EXPECT_NEAR(straight.y, 40, TOLERANCE);

    plant->baseBendAngle = 1.0f;
    // Applies the new base bend; setting the field is not enough.
    plant->editorChanged();
    const V3 bent = contactAtHeight(40);
    EXPECT_GT((bent - straight).length(), 1.0f);
    // The contact lies on the bent outline, the top edge in the plant's own frame (the path is crossed
    // in that frame, where it is no longer straight).
    const V3 local = plant->world2local(bent);
    EXPECT_NEAR(local.y, 8, 1e-3f);
    EXPECT_GT(local.x, 0);
    EXPECT_LT(local.x, 64);
}

TEST_F(VegetationBendTest, APlantKeepsItsSeatOnItsTerrain) {
    Terrain* terrain = stage.addTerrain(5, 100, {0, 0, 0});
    VegetationBend* plant = addPlant(branch);
    plant->pTerrain.link(terrain);
    float ground = 0;
    terrain->getHeightAt(60, &ground, nullptr);
    plant->editorSetPosition(60, ground + 5, 0);
    // The move by -20 in x carries the plant from 60 to 40, and it keeps its gap of 5 above the
    // ground it was placed over.
    terrain->editorSetPosition(-20, 30, 0);
    plant->editorChanged();
    float moved = 0;
    terrain->getHeightAt(60, &moved, nullptr);
    EXPECT_NEAR(plant->position.x, 40, TOLERANCE);
    EXPECT_NEAR(plant->position.y, moved + 5, TOLERANCE);
}

TEST_F(VegetationBendTest, MissingOrEmptyImagesAreSafe) {
    const std::u16string text = fatalTextOf([&] { addPlant(nullptr); });
    EXPECT_NE(text.find(u"pRefQuad != NULL"), std::u16string::npos);
    EXPECT_NE(text.find(u"VegetationBend::local_construct"), std::u16string::npos);

    VegetationBend* plant = addPlant(branch);
    plant->pRefQuad = nullptr;
    plant->editorChanged();
    // The lever is a share of the skin's width, which a width of 0 cannot give. The call must then
    // leave the force already on the spring untouched, hence the 0.25 set beforehand.
    plant->pSkin->width = 0;
    plant->pSkin->height = 0;
    plant->spring.force = V3(0, 0.25f, 0);
    standAt(*plant, {10, 0, 0});
    EXPECT_EQ(plant->spring.force, V3(0, 0.25f, 0));
}

} // namespace
