/*
 * Checks the ribbon mesh that a skin deformer builds along a Bezier path. The fixture registers a
 * 200 by 32 image for the strips. Tests change settings on a strip, have it rebuild through
 * applySkinSettings or editorChanged, and read the vertices back from its mesh. Vertices come in
 * pairs, one pair to a section, with even indexes on the upper edge and odd ones on the lower.
 */
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/TestTolerances.h"
#include "world/BezierVertex.h"
#include "world/DeformedSkinMesh.h"
#include "world/ScrollingSkinDeformer.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int DEFORMER_IMAGE_WIDTH = 200;
constexpr int IMAGE_HEIGHT = 32;

class SkinDeformerTest : public WorldTest {
  protected:
    SkinDeformerTest() : texture(std::make_unique<Texture>(DEFORMER_IMAGE_WIDTH, IMAGE_HEIGHT, 0)) {
        ResourceManager& resources = *ryx->pResourceManager;
        resources.addResource(texture.get(), u"ribbon");
        quad = new Quad;
        quad->pTexture = texture.get();
        texture->addChild(quad);
        quad->setSize(DEFORMER_IMAGE_WIDTH, IMAGE_HEIGHT);
        resources.addResource(quad, u"ribbon:0");
    }

    template <class T = SkinDeformer> T* addDeformer(WorldStage& scene, Quad* refQuad) {
        auto* path = new T;
        scene.server->registerObject(path, 0);
        path->construct(refQuad);
        path->rpcNetPostReplicate();
        path->rpcNetPostReplicateGlobal();
        scene.controller()->objectList->rpcAddChild(path);
        return path;
    }

    static const Vertex* vertices(SkinDeformer& path) {
        return path.getMesh()->vertexBuffer.vertexData.get();
    }

    std::unique_ptr<Texture> texture;
    Quad* quad = nullptr;
    WorldStage stage;
};

TEST_F(SkinDeformerTest, ANewStripIsAsLongAsTheImageWithSectionsEvenlyByLength) {
    SkinDeformer* path = addDeformer(stage, quad);
    EXPECT_EQ(path->firstVertex()->tangent, V3(50, 0, 0));
    EXPECT_NEAR(path->totalLength, 200.0f, 1e-3f);
    DeformedSkinMesh* mesh = path->getMesh();
    ASSERT_NE(mesh, nullptr);
    ASSERT_EQ(mesh->vertexBuffer.vertices, 16);
    // The sections are even steps of the curve parameter, not of x. With ends at -100 and 100 and
    // tangents of 50, the control points are -100, -50, 50 and 100. At t = 1/7 the cubic gives
    // -26000 / 343 = -75.80, so sections lie closer together near the ends.
    const float xs[] = {-100, -75.80175f, -47.23032f, -16.03498f, 16.03498f, 47.23032f, 75.80175f, 100};
    const Vertex* v = vertices(*path);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(v[2 * i].x, xs[i], TOLERANCE);
        EXPECT_NEAR(v[2 * i].y, 16, TOLERANCE);
        EXPECT_NEAR(v[2 * i + 1].y, -16, TOLERANCE);
    }
    EXPECT_FLOAT_EQ(mesh->width, 232);
    EXPECT_FLOAT_EQ(mesh->height, 32);
    // The image runs against the path: its right edge is at the start.
    EXPECT_FLOAT_EQ(v[0].u, quad->uRight);
    EXPECT_FLOAT_EQ(v[14].u, quad->uLeft);
    EXPECT_TRUE(mesh->isPointInside(-100, 10, 0));
    EXPECT_FALSE(mesh->isPointInside(0, 15.5f, 0));
}

TEST_F(SkinDeformerTest, BulgeAndOffcentreShapeTheThickness) {
    SkinDeformer* path = addDeformer(stage, quad);
    path->skinBulge = 1;
    path->applySkinSettings();
    // With a bulge of 1 the half width is 16 sin(pi i / 7), so section 1 gets 6.94 and the end
    // closes to 0. Index 15 - 2i is the lower vertex of the mirrored section, which checks the
    // symmetry as well.
    const float halfWidths[] = {0, 6.94214f, 12.5093f, 15.59885f};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(vertices(*path)[2 * i].y, halfWidths[i], TOLERANCE);
        EXPECT_NEAR(vertices(*path)[15 - 2 * i].y, -halfWidths[i], TOLERANCE);
    }
    path->skinBulge = 0;
    path->skinOffcenter = 1;
    path->applySkinSettings();
    EXPECT_NEAR(vertices(*path)[0].y, 32, TOLERANCE);
    EXPECT_NEAR(vertices(*path)[1].y, 0, TOLERANCE);
}

TEST_F(SkinDeformerTest, OneToOneMappingRepeatsTheImageCountedFromTheEnd) {
    SkinDeformer* path = addDeformer(stage, quad);
    auto* first = static_cast<BezierVertex*>(path->vertices.firstChild);
    auto* last = static_cast<BezierVertex*>(path->vertices.lastChild);
    first->vertex = {-200, 0, 0};
    first->setTangent({100, 0, 0});
    last->vertex = {200, 0, 0};
    last->setTangent({100, 0, 0});
    path->bSkinMap1to1 = true;
    path->editorChanged();
    // The path is 400 long and the image 200, giving two repeats. u is 0 at the end and grows
    // towards the start; the literal is the next float above 2.
    EXPECT_FLOAT_EQ(vertices(*path)[0].u, 2.00000024f);
    EXPECT_FLOAT_EQ(vertices(*path)[15].u, 0);
}

TEST_F(SkinDeformerTest, FewSectionsOrNoImageBuildNothingAndKeepTheirValues) {
    SkinDeformer* path = addDeformer(stage, quad);
    // One section leaves no interval to divide the path by, and its pair sits at the start.
    path->deformSegments = 1;
    path->applySkinSettings();
    ASSERT_EQ(path->getMesh()->vertexBuffer.vertices, 2);
    EXPECT_NEAR(vertices(*path)[0].x, -100, TOLERANCE);
    path->deformSegments = -3;
    path->applySkinSettings();
    EXPECT_EQ(path->deformSegments, -3);
    EXPECT_EQ(path->getMesh()->vertexBuffer.vertices, 0);
    EXPECT_FALSE(path->getMesh()->isPointInside(0, 0, 0));
    // Doubling this count would overflow a 32-bit int; the mesh stops at 4096 sections instead,
    // which is 8192 vertices.
    path->deformSegments = 2000000000;
    path->applySkinSettings();
    EXPECT_EQ(path->getMesh()->vertexBuffer.vertices, 2 * 4096);

    SkinDeformer* bare = addDeformer(stage, nullptr);
    EXPECT_EQ(bare->pRefQuad, nullptr);
    EXPECT_FALSE(bare->getMesh()->isPointInside(0, 0, 0));
    bare->applySkinSettings();
}

TEST_F(SkinDeformerTest, TheScrollMovesEveryUAndWrapsByWholeUnits) {
    stage.addHero({0, 0, 0});
    auto* path = addDeformer<ScrollingSkinDeformer>(stage, quad);
    const float before = vertices(*path)[2].u;
    path->tick(0, 0.5);
    EXPECT_NEAR(vertices(*path)[2].u, before + 0.05f, TOLERANCE);
    path->getMesh()->vertexBuffer.vertexData[0].u = 1.5f;
    // The first u goes from 1.5 to 1.55 and drops by 1 to 0.55. The same whole unit comes off
    // vertex 2, so the difference between them, and with it the stretch of image they span, is
    // kept.
    path->tick(0.5, 0.5);
    EXPECT_NEAR(vertices(*path)[0].u, 0.55f, TOLERANCE);
    EXPECT_NEAR(vertices(*path)[2].u, before + 0.1f - 1.0f, TOLERANCE);
}

TEST_F(SkinDeformerTest, ALevelRoundTripRebuildsTheMesh) {
    std::vector<uint8_t> bytes;
    {
        WorldStage scene;
        SkinDeformer* path = addDeformer<ScrollingSkinDeformer>(scene, quad);
        path->deformSegments = 5;
        path->skinBulge = 0.5f;
        path->editorChanged();
        bytes = scene.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    // Saving the loaded level must reproduce the bytes exactly, so loading may neither lose nor
    // change a saved value.
    EXPECT_EQ(loaded.save(), bytes);
    ScrollingSkinDeformer* path = nullptr;
    for (ChildIterator it(loaded.controller()->objectList, 0); !it.bDone; it.next()) {
        if (static_cast<RyxBase*>(it.current)->getClass() == &ScrollingSkinDeformer::classRecord) {
            path = static_cast<ScrollingSkinDeformer*>(it.current);
        }
    }
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->pRefQuad, quad);
    ASSERT_NE(path->getMesh(), nullptr);
    EXPECT_EQ(path->getMesh()->vertexBuffer.vertices, 10);
    EXPECT_FLOAT_EQ(path->getMesh()->skinBulge, 0.5f);
}

} // namespace
