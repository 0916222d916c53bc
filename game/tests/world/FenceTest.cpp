/*
 * Checks how a fence turns its path into pieces to draw: layout gives the crossbeams first and
 * then the stakes, each with skin, position, angle and scale. The fixture registers an image with
 * known sizes under the name the Fence constructor looks up, so scales and skins can be predicted.
 * Changes to the path or the stake count are followed by editorChanged where a test needs the
 * derived lengths and bounds.
 */
#include "support/FatalErrorCapture.h"
#include "support/TestTolerances.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "world/BezierVertex.h"
#include "world/Fence.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr float BEAM_WIDTH = 64.0f;

class FenceTest : public WorldTest {
  protected:
    // The image "fence": four stakes 16 by 64, four crossbeams 64 by 16.
    FenceTest() : image(std::make_unique<Texture>(128, 128, 0)) {
        // The texture's own skins are deleted and the list emptied, so the indices start at 0 for
        // the quads made here and no deleted pointer stays in the list.
        for (Skin* skin : image->skins) {
            delete skin;
        }
        image->skins.clear();
        for (int i = 0; i < 2 * Fence::TYPE_COUNT; ++i) {
            auto* quad = new Quad;
            quad->pTexture = image.get();
            // The first four quads are stakes, one for each type, and the next four are the
            // crossbeams in the same order.
            const bool bBeam = i >= Fence::CROSSBEAM_SKIN_OFFSET;
            quad->setSize(bBeam ? BEAM_WIDTH : 16, bBeam ? 16 : 64);
            image->skins.push_back(quad);
        }
        ryx->pResourceManager->addResource(image.get(), u"fence");
    }

    Fence* addFence(WorldStage& scene) {
        auto* fence = new Fence;
        scene.server->registerObject(fence, 0);
        fence->construct();
        fence->rpcNetPostReplicate();
        fence->rpcNetPostReplicateGlobal();
        scene.controller()->objectList->rpcAddChild(fence);
        return fence;
    }

    // Declared before the stage and so destroyed after it, because the fences on the stage use
    // these skins.
    std::unique_ptr<Texture> image;
    WorldStage stage;
};

TEST_F(FenceTest, ANewFenceHasTwoStakesAndOneCrossbeamWithTheTypesOverlap) {
    Fence* fence = addFence(stage);
    EXPECT_FLOAT_EQ(fence->boundingRadius, 256);
    for (int type = 0; type < Fence::TYPE_COUNT; ++type) {
        SCOPED_TRACE(type);
        fence->fenceType = type;
        const std::vector<Fence::Piece> pieces = fence->layout();
        ASSERT_EQ(pieces.size(), 3u);
        EXPECT_EQ(pieces[0].skin, image->skins[4 + type]);
        EXPECT_NEAR(pieces[0].position.x, 0, TOLERANCE);
        // The beam is stretched over the gap between the stakes plus the overlap: for type 0 that
        // is 256 + 32 = 288, a scale of 4.5 on a beam 64 wide.
        EXPECT_NEAR(pieces[0].scaleX * BEAM_WIDTH, 256 + Fence::crossbeamOverlap(type), 1e-3f);
        EXPECT_EQ(pieces[1].skin, image->skins[type]);
        EXPECT_NEAR(pieces[1].position.x, -128, TOLERANCE);
        EXPECT_NEAR(pieces[2].position.x, 128, TOLERANCE);
    }
    EXPECT_FLOAT_EQ(Fence::crossbeamOverlap(0), 32);
    EXPECT_FLOAT_EQ(Fence::crossbeamOverlap(3), 48);
    // A type outside the table has no overlap.
    EXPECT_FLOAT_EQ(Fence::crossbeamOverlap(9), 0);
}

TEST_F(FenceTest, StakesAreSpacedByLengthAndLeanWithThePath) {
    Fence* fence = addFence(stage);
    fence->stakeCount = 5;
    fence->bCrossbeams = false;
    fence->editorChanged();
    const std::vector<Fence::Piece> stakes = fence->layout();
    ASSERT_EQ(stakes.size(), 5u);
    // Five stakes on a length of 256 stand 64 apart. Length 64 gives t = 0.25, and the curve
    // through x = -128, -64, 64, 128 is then at -54 - 27 + 9 + 2 = -70, not at -64.
    const float xs[] = {-128, -69.9999847f, 0, 70, 128};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(stakes[i].position.x, xs[i], TOLERANCE) << i;
    }
    auto* last = static_cast<BezierVertex*>(fence->vertices.lastChild);
    last->vertex = {128, 128, 0};
    last->setTangent({64, 32, 0});
    fence->stakeCount = 2;
    fence->bCrossbeams = true;
    fence->editorChanged();
    const std::vector<Fence::Piece> sloped = fence->layout();
    ASSERT_EQ(sloped.size(), 3u);
    const float chord = std::atan2(128.0f, 256.0f);
    // The beam comes first and follows the straight line between its stakes. The last stake leans
    // with the tangent (64, 32) at the end of the path.
    EXPECT_NEAR(sloped[0].angle, chord, 1e-5f);
    EXPECT_NEAR(sloped[2].angle, std::atan2(32.0f, 64.0f), 1e-5f);
}

TEST_F(FenceTest, OneStakeOrNoneAndUnknownTypesDrawSafely) {
    Fence* fence = addFence(stage);
    fence->stakeCount = 1;
    fence->editorChanged();
    std::vector<Fence::Piece> pieces = fence->layout();
    // One stake stands at the start of the path, and a crossbeam needs two.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0].position.x, -128, TOLERANCE);
    fence->stakeCount = 0;
    fence->editorChanged();
    EXPECT_FLOAT_EQ(fence->boundingRadius, 128);
    EXPECT_TRUE(fence->layout().empty());
    fence->stakeCount = 3;
    fence->fenceType = 9;
    // Three stakes and two beams are laid out even for an unknown type. Their skins are null, so
    // whoever draws the pieces has to expect that.
    pieces = fence->layout();
    ASSERT_EQ(pieces.size(), 5u);
    EXPECT_EQ(pieces[0].skin, nullptr);
    EXPECT_EQ(pieces[4].skin, nullptr);
}

TEST_F(FenceTest, AFenceRoundTrips) {
    std::vector<uint8_t> bytes;
    {
        WorldStage scene;
        // The type and the stake count differ from a new fence's type 0 and two stakes, so losing
        // either while loading would change the second save.
        Fence* fence = addFence(scene);
        fence->fenceType = 2;
        fence->stakeCount = 4;
        fence->editorChanged();
        bytes = scene.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    EXPECT_EQ(loaded.save(), bytes);
}

// A separate fixture, because the constructor of FenceTest registers the image that has to be
// absent here.
class FenceWithoutImageTest : public WorldTest {};

TEST_F(FenceWithoutImageTest, AMissingImageIsFatal) {
    EXPECT_NE(fatalTextOf([] { Fence fence; }).find(u"Could not find resource 'fence'."),
              std::u16string::npos);
}

} // namespace
