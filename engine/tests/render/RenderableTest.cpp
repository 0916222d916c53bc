/*
 * Places objects in the world and checks what follows: the matrix and its inverse, the bounding
 * circle, visibility, hit and collision tests, and the pixels that reach the frame. Geometry tests
 * run on the headless engine with a bare Shape for a skin; drawing tests use a graphics engine and
 * a white 16 by 16 texture. Both set a current context first. Where a transform field is written
 * directly, a call such as setPosition() or update() follows to bring the matrix up to date.
 */
#include "core/Context.h"
#include "image/MemoryImageFile.h"
#include "object/EventDispatcher.h"
#include "object/PropertyContainer.h"
#include "render/Quad.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/GraphicsTestSupport.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <numbers>
#include <string>

namespace {

// A bare shape of that size: no texture, only geometry for the transform and the tests.
struct Shape : Skin {
    Shape(float w, float h) {
        width = w;
        height = h;
    }
};

void expectNear(const V3& actual, const V3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

std::string fatalText(const std::function<void()>& action) { return wideToUtf8(fatalTextOf(action)); }

class RenderableTest : public ::testing::Test {
  protected:
    void SetUp() override { engine->pCurrentContext = &context; }
    // The context is destroyed before the engine, as members go in reverse order, so the engine's
    // pointer to it is cleared first.
    void TearDown() override { engine->pCurrentContext = nullptr; }

    HeadlessRyx engine;
    Context context;
};

TEST_F(RenderableTest, NewObjectSitsAtTheOriginWithARadiusOfZero) {
    Renderable object;
    EXPECT_EQ(object.xform._41, 0.0f);
    EXPECT_EQ(object.xform._11, 1.0f);
    EXPECT_EQ(object.boundsRadius, 0.0f);
    object.updateVisibility();
    EXPECT_TRUE(object.bVisible);
}

TEST_F(RenderableTest, TransformScalesRotatesStretchesAndMovesInThatOrder) {
    Shape skin(10, 20);
    Renderable object;
    // Set before the transform is computed, since world2local() below needs the inverse and is
    // fatal without this flag.
    object.bHasInvXform = true;
    object.setSkin(&skin);
    object.scale = {2, 3, 1};
    object.rotation = {0, 0, std::numbers::pi_v<float> / 2};
    object.stretch = {1, 0.5f, 1};
    object.setPosition(5, 6, 0);
    // (1, 0) scaled to (2, 0), rolled to (0, 2), stretched to (0, 1), moved to (5, 7).
    expectNear(object.local2world({1, 0, 0}), {5, 7, 0});
    expectNear(object.world2local({5, 7, 0}), {1, 0, 0});

    D3DXMATRIX shift;
    D3DXMatrixTranslation(&shift, 100, 0, 0);
    // This matrix applies after the object's own transform: x becomes 5 + 100.
    object.setMatrixB(&shift);
    expectNear(object.local2world({1, 0, 0}), {105, 7, 0});

}

TEST_F(RenderableTest, AnchorPutsTheChosenPointOfTheSkinOnTheOrigin) {
    Shape skin(10, 20);
    // With code 2 the middle of the bottom edge, half of 20 below the centre, lands on the origin,
    // so the circle's centre moves up to y = 10.
    skin.setAnchor(2);
    expectNear(skin.anchor, {0, -10, 0});
    Renderable object;
    object.setSkin(&skin);
    expectNear(object.local2world({0, -10, 0}), {0, 0, 0});
    expectNear(object.boundsCentre, {0, 10, 0});
    // 5 is 4 + 1 and 10 is 8 + 2: both join opposite sides, which cancel, so the anchor stays in
    // the centre as with 0.
    for (int code : {0, 5, 10}) {
        skin.setAnchor(code);
        expectNear(skin.anchor, {0, 0, 0});
    }
    skin.setAnchor(9);
    expectNear(skin.anchor, {5, 10, 0});
}

TEST_F(RenderableTest, BoundsCircleFollowsScaleAndSkipsUnitScale) {
    Shape skin(6, 8);
    Renderable object;
    object.setSkin(&skin);
    // The radius is half the diagonal: sqrt(3 * 3 + 4 * 4) = 5; a scale of 2 doubles it.
    EXPECT_FLOAT_EQ(object.boundsRadius, 5.0f);
    object.setScale(2, 2, 1);
    EXPECT_FLOAT_EQ(object.boundsRadius, 10.0f);
    object.setPosition(1, 2, 3);
    expectNear(object.boundsCentre, {1, 2, 3});
}

TEST_F(RenderableTest, CircleTouchingAViewEdgeIsVisibleAndOneAHairFurtherIsNot) {
    // The circle has radius 5 and the view reaches 400 to each side and 240 up and down: at x =
    // 405 the circle still touches the edge.
    Shape skin(6, 8);
    Renderable object;
    object.setSkin(&skin);
    const struct {
        float x, y;
        bool bVisible;
    } cases[] = {
        {405, 0, true},  {405.01f, 0, false}, {-405, 0, true}, {-405.01f, 0, false},
        {0, 245, true},  {0, 245.01f, false}, {0, -245, true}, {0, -245.01f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        object.setPosition(c.x, c.y, 0);
        object.updateVisibility();
        EXPECT_EQ(object.bVisible, c.bVisible);
    }
}

TEST_F(RenderableTest, PointInsideTheSkinIsHalfOpen) {
    Shape skin(10, 20);
    Renderable object;
    object.bHasInvXform = true;
    object.setSkin(&skin);
    object.setPosition(100, 50, 0);
    // The skin spans x 95 to 105 and y 40 to 60. The lower edges belong to it and the upper ones
    // do not, so two skins side by side do not both claim their shared edge.
    EXPECT_TRUE(object.isPointInside({95, 50, 0}));
    EXPECT_FALSE(object.isPointInside({105, 50, 0}));
    EXPECT_TRUE(object.isPointInside({100, 40, 0}));
    EXPECT_FALSE(object.isPointInside({100, 60, 0}));
    EXPECT_FALSE(Renderable().isPointInside({0, 0, 0}));
}

TEST_F(RenderableTest, BoundsTestsAreStrictAndCollideUsesEachSensitivity) {
    Shape skin(6, 8);
    Renderable a;
    Renderable b;
    a.setSkin(&skin);
    b.setSkin(&skin);
    // The sensitivity shrinks the collision circle alone, to 5 * 0.75 = 3.75, while
    // isPointInsideBounds() takes its factor as an argument.
    a.collisionSensitivity = 0.75f;
    EXPECT_FALSE(a.isPointInsideBounds({5, 0, 0}, 1.0f));
    EXPECT_TRUE(a.isPointInsideBounds({4.99f, 0, 0}, 1.0f));
    EXPECT_FALSE(a.isPointInsideCollisionBounds({3.75f, 0, 0}));
    EXPECT_TRUE(a.isPointInsideCollisionBounds({3.7f, 0, 0}));

    engine->stats.collisions = 0;
    b.setPosition(8.7f, 0, 0);
    EXPECT_TRUE(a.collide(&b));
    // Collision radii add up to 3.75 + 5 = 8.75, and a distance equal to the sum is a miss; the
    // full circles, 5 + 5 = 10, still overlap.
    b.setPosition(8.75f, 0, 0);
    EXPECT_FALSE(a.collide(&b));
    EXPECT_TRUE(a.boundsIntersecting(&b));
    EXPECT_EQ(engine->stats.collisions, 2);
}

TEST_F(RenderableTest, MisuseIsFatal) {
    Renderable object;
    EXPECT_NE(fatalText([&] { object.world2local({}); }).find("Statement: bHasInvXform"), std::string::npos);
    object.bSkipVisibility = true;
    EXPECT_NE(fatalText([&] { object.isPointInsideBounds({}, 1); }).find("!bSkipVisibility"), std::string::npos);
    EXPECT_NE(fatalText([&] { Renderable().collide(&object); }).find("!bSkipVisibility && !other->bSkipVisibility"),
              std::string::npos);
    Renderable flat;
    flat.bHasInvXform = true;
    // A scale of 0 on x makes the matrix singular, so the inverse asked for by bHasInvXform cannot
    // be computed.
    EXPECT_NE(fatalText([&] { flat.setScale(0, 1, 1); }).find("Matrix inversion failed."), std::string::npos);
}

TEST_F(RenderableTest, SettingTheSameSkinDoesNotUpdate) {
    Skin skin;
    Renderable object;
    object.setSkin(&skin);
    // Taken after the first setSkin(), which does update; a repeat of the same pointer must leave
    // the counter alone.
    const int updates = engine->stats.visualUpdates;
    object.setSkin(&skin);
    EXPECT_EQ(engine->stats.visualUpdates, updates);
    EXPECT_EQ(object.lastUpdateFrame, engine->frameCounter);
}

TEST(RenderableDevice, SkinnedObjectDrawsItsTintedTextureWhereItStands) {
    GraphicsTestEngine test(windowedConfig(800));
    test.engine->hq2x = 1;
    Context context;
    test.engine->pCurrentContext = &context;
    MemoryImageFile image(16, 16);
    for (int i = 0; i < 256; ++i) {
        image.pImageData[size_t(i)] = 0xFFFFFFFFu;
    }
    Texture texture(&image);
    Renderable object;
    object.color = 0xFF00FF00u;
    object.setSkin(texture.skins[0]);
    object.setPosition(100, 50, 0);
    test.graphics().clear();
    context.pCamera->render();
    test.engine->stats.renderablesDrawn = 0;
    object.render();
    EXPECT_EQ(test.engine->stats.renderablesDrawn, 1);
    // World (x, y) lies on pixel (x + 400, 240 - y - 1) at 800 by 480.
    EXPECT_EQ(test.pixel(100 + 400, 240 - 50 - 1), 0xFF00FF00u);
    // The 16 by 16 picture covers world x 92 to 108 and y 42 to 58: (92, 57) is its top left
    // pixel, x 108 and y 59 lie outside.
    EXPECT_EQ(test.pixel(92 + 400, 240 - 57 - 1), 0xFF00FF00u);
    EXPECT_NE(test.pixel(108 + 400, 240 - 50 - 1), 0xFF00FF00u);
    EXPECT_NE(test.pixel(100 + 400, 240 - 59 - 1), 0xFF00FF00u);

    // At x = 500 the circle, of radius about 11.3, lies wholly past the edge at 400, so render()
    // draws nothing and the counter stays at 1.
    object.setPosition(500, 0, 0);
    object.render();
    EXPECT_EQ(test.engine->stats.renderablesDrawn, 1);
    test.engine->pCurrentContext = nullptr;
}

TEST_F(RenderableTest, AnObjectThatOwnsItsSkinHidesItFromItsProperties) {
    Renderable object;
    const auto hasSkinProperty = [&] {
        const std::unique_ptr<PropertyContainer> list = object.buildPropertyList();
        for (BasicLink* node = list->firstChild; node; node = node->next) {
            if (static_cast<Property*>(node)->name == u"pSkin") {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(hasSkinProperty());
    object.bOwnsSkin = true;
    EXPECT_FALSE(hasSkinProperty());
}

class RenderableDeviceTest : public ::testing::Test {
  protected:
    // White texels leave the tint as the colour that shows, and the camera is rendered first so
    // that the objects are drawn in its view.
    void SetUp() override {
        test.engine->hq2x = 1;
        test.engine->pCurrentContext = &context;
        for (int i = 0; i < 256; ++i) {
            image.pImageData[size_t(i)] = 0xFFFFFFFFu;
        }
        test.graphics().clear();
        context.pCamera->render();
    }
    void TearDown() override { test.engine->pCurrentContext = nullptr; }

    // World (x, y) lies on pixel (x + 400, 240 - y - 1) at 800 by 480.
    uint32_t pixelAtWorld(int x, int y) const { return test.pixel(x + 400, 240 - y - 1); }

    GraphicsTestEngine test{windowedConfig(800)};
    Context context;
    MemoryImageFile image{16, 16};
};

TEST_F(RenderableDeviceTest, ObjectsSharingAQuadEachDrawInTheirOwnColour) {
    Texture texture(&image);
    Renderable green;
    Renderable red;
    green.color = 0xFF00FF00u;
    red.color = 0xFFFF0000u;
    green.setSkin(texture.skins[0]);
    red.setSkin(texture.skins[0]);
    green.setPosition(-100, 0, 0);
    red.setPosition(100, 0, 0);
    // Both draw through the same quad, so each render() has to put its own colour there; the
    // pixels are read after both draws.
    green.render();
    red.render();
    EXPECT_EQ(pixelAtWorld(-100, 0), 0xFF00FF00u);
    EXPECT_EQ(pixelAtWorld(100, 0), 0xFFFF0000u);
}

TEST_F(RenderableDeviceTest, WithTheDebugLockOpenTheHoveredObjectShowsItsCircleAndAHighlight) {
    test.engine->pEventDispatcher = std::make_unique<EventDispatcher>();
    Texture texture(&image);
    Renderable object;
    object.setSkin(texture.skins[0]);
    test.engine->pEventDispatcher->hoverLink.link(&object);
    test.engine->stats.vertices = 0;
    object.render();
    EXPECT_EQ(test.engine->stats.vertices, 4);
    // Opening the lock adds 4 vertices for the highlight and 64 for the circle; debugLevel must
    // not change from it.
    test.engine->bDebugLocked = false;
    test.engine->stats.vertices = 0;
    object.render();
    EXPECT_EQ(test.engine->stats.vertices, 4 + 4 + 64);
    EXPECT_EQ(test.engine->debugLevel, 0);
    // Unlinked while the object and the dispatcher both still exist.
    test.engine->pEventDispatcher->hoverLink.link(nullptr);
    test.engine->pEventDispatcher.reset();
    test.engine->bDebugLocked = true;
}

TEST_F(RenderableDeviceTest, PixelExactModeScalesByThePixelScaleEvenAtUnitScale) {
    test.graphics().pixelScale = {0.5f, 2.0f, 1.0f};
    Renderable object;
    object.scaleMode = Renderable::SCALE_PIXEL_EXACT;
    // scaleMode is a plain field, so the matrix follows it only with this call.
    object.update();
    EXPECT_FLOAT_EQ(object.xform._11, 0.5f);
    EXPECT_FLOAT_EQ(object.xform._22, 2.0f);
    object.scaleMode = Renderable::SCALE_PLAIN;
    object.update();
    EXPECT_FLOAT_EQ(object.xform._11, 1.0f);
}

TEST_F(RenderableDeviceTest, DebugBitsAddTheBoundsAndTheCollisionCircle) {
    Texture texture(&image);
    Renderable object;
    object.setSkin(texture.skins[0]);
    const struct {
        int debugLevel;
        int vertices;
    } cases[] = {{0, 4}, {0x20, 4 + 72}, {0x10, 4 + 64}, {0x30, 4 + 72 + 64}};
    // The quad itself takes 4 vertices; 0x20 adds 72 and 0x10 adds 64, and 0x30 adds both: 4 + 72
    // + 64 = 140.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.debugLevel);
        test.engine->debugLevel = c.debugLevel;
        test.engine->stats.vertices = 0;
        object.render();
        EXPECT_EQ(test.engine->stats.vertices, c.vertices);
        EXPECT_EQ(test.engine->debugLevel, c.debugLevel);
    }
    test.engine->debugLevel = 0;
}

} // namespace
