/*
 * Saves levels holding scenery objects, loads them into a fresh stage, ticks them and, in the last
 * test, draws them. The builders set ordinary, bad or huge values and return the level as bytes,
 * so the values reach the objects the way a level file would bring them. The pattern checked is
 * that a stored value survives as it was, while the mesh, layout or bulb list made from it stays
 * within limits. Images must be registered before a builder runs, because the classes look them up
 * by name.
 */
#include "support/GraphicsTestSupport.h"
#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
#include "object/EventDispatcher.h"
#include "object/RuntimeClassManager.h"
#include "render/ArcBentSprite.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "world/BezierPath.h"
#include "world/DeformedSkinMesh.h"
#include "world/Fence.h"
#include "world/LightCord.h"
#include "world/PhysObject.h"
#include "world/ScrollingSkinDeformer.h"
#include "world/Vegetation.h"
#include "world/VegetationBend.h"
#include "world/WoodSign.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAMES = 8;

// Every image the scenery classes look up, each with eight 32 by 32 frames as "name:i" and in its
// frame list. Made after the engine, whose resource names they join.
class SceneryImages {
  public:
    SceneryImages() {
        for (const char16_t* name : {u"ribbon", u"fence", u"xmas_cord", u"xmas_light_base", u"xmas_light_on",
                                     u"xmas_light_off", u"woodsign", u"bush", u"arctic", u"hills"}) {
            addImage(name);
        }
    }

    static Quad* frame(const std::u16string& name) { return FIND_RESOURCE(Quad, name + u":0"); }

  private:
    void addImage(const std::u16string& name) {
        images.push_back(std::make_unique<Texture>(32, 32, 0));
        Texture* texture = images.back().get();
        // The texture's own skins are removed so that its list holds just the eight frames added
        // below.
        for (Skin* skin : texture->skins) {
            delete skin;
        }
        texture->skins.clear();
        ResourceManager& resources = *ryx->pResourceManager;
        resources.addResource(texture, name);
        for (int frame = 0; frame < FRAMES; ++frame) {
            auto* quad = new Quad;
            quad->pTexture = texture;
            quad->setSourceRect(0, 0, 32, 32);
            texture->skins.push_back(quad);
            // The name takes a single digit, '0' plus the frame, which works only while FRAMES is
            // at most 10.
            resources.addResource(quad, name + u":" + std::u16string(1, char16_t(u'0' + frame)));
        }
    }

    std::vector<std::unique_ptr<Texture>> images;
};

template <class T> T* add(WorldStage& scene, T* object) {
    // The object is registered with the server before the caller constructs it; finish comes after
    // its values are set.
    scene.server->registerObject(object, 0);
    return object;
}

template <class T> void finish(WorldStage& scene, T* object) {
    // These calls stand in for what follows replication, so the values under test must be in place
    // before them. The object joins the level's list last.
    object->rpcNetPostReplicate();
    object->rpcNetPostReplicateGlobal();
    scene.controller()->objectList->rpcAddChild(object);
}

// One of every class, with the values given; a loop with zero length among the paths.
void buildScene(WorldStage& scene, int32_t sections, float separation, int32_t fenceType, float springMass) {
    scene.addHero({0, 0, 0});
    auto* path = add(scene, new BezierPath);
    path->construct();
    // Both points are the same, so closing the path gives a loop whose length is zero, which any
    // division by length has to survive.
    path->addPoint(5, 5, 0);
    path->addPoint(5, 5, 0);
    path->closeLoop();
    finish(scene, path);

    auto* ribbon = add(scene, new ScrollingSkinDeformer);
    ribbon->construct(SceneryImages::frame(u"ribbon"));
    ribbon->deformSegments = sections;
    finish(scene, ribbon);
    // The section count was changed after construct, so the ribbon is told to rebuild with it.
    ribbon->editorChanged();

    auto* fence = add(scene, new Fence);
    fence->construct();
    fence->fenceType = fenceType;
    finish(scene, fence);

    auto* cord = add(scene, new LightCord);
    cord->construct();
    cord->lightSeparation = separation;
    finish(scene, cord);

    auto* bush = add(scene, new Vegetation);
    bush->construct(SceneryImages::frame(u"bush"));
    finish(scene, bush);

    auto* sign = add(scene, new WoodSign);
    sign->construct();
    finish(scene, sign);

    auto* plant = add(scene, new VegetationBend);
    plant->construct(SceneryImages::frame(u"bush"));
    plant->spring.mass = springMass;
    // Moving the spring off its start gives the ticks something to work on; with a mass of 0 this
    // is where a division could spoil the values.
    plant->spring.position.y = 0.2f;
    finish(scene, plant);

    auto* body = add(scene, new PhysObject);
    body->construct();
    body->physPoint.resetPosition(3, 4, 0);
    finish(scene, body);
}

std::vector<RyxBase*> objectsOf(WorldStage& scene) {
    // The pointers are copied into a list first, so that callers can tick the objects without
    // walking the child list while it may change.
    std::vector<RyxBase*> list;
    for (ChildIterator it(scene.controller()->objectList, 0); !it.bDone; it.next()) {
        list.push_back(static_cast<RyxBase*>(it.current));
    }
    return list;
}

// The level of bad values: sections -3, bulb separation 0, fence type 9, spring mass 0 and a loop of
// zero length.
std::vector<uint8_t> badLevel() {
    WorldStage scene;
    buildScene(scene, -3, 0.0f, 9, 0.0f);
    return scene.save();
}

// Counts far beyond what can be drawn: a ribbon of 2^30 - 1 sections, a fence of 2^30 stakes, a cord
// with a bulb every millionth of a unit, and plants bent in INT32_MAX and in 0 segments.
std::vector<uint8_t> hugeCountLevel() {
    WorldStage scene;
    scene.addHero({0, 0, 0});
    auto* ribbon = add(scene, new ScrollingSkinDeformer);
    ribbon->construct(SceneryImages::frame(u"ribbon"));
    ribbon->deformSegments = (1 << 30) - 1;
    finish(scene, ribbon);
    auto* fence = add(scene, new Fence);
    fence->construct();
    fence->stakeCount = 1 << 30;
    finish(scene, fence);
    auto* cord = add(scene, new LightCord);
    cord->construct();
    cord->lightSeparation = 1e-6f;
    finish(scene, cord);
    // One count far above the limit and one below the smallest usable one; the test expects the
    // plants back in this order.
    for (int32_t segments : {INT32_MAX, 0}) {
        auto* plant = add(scene, new VegetationBend);
        plant->construct(SceneryImages::frame(u"bush"));
        plant->bendSegments = segments;
        finish(scene, plant);
    }
    return scene.save();
}

void tickObjects(WorldStage& scene, int ticks) {
    for (int tick = 0; tick < ticks; ++tick) {
        // The counter is raised by hand before the objects tick, so that each pass counts as a new
        // frame.
        ++ryx->frameCounter;
        for (RyxBase* object : objectsOf(scene)) {
            object->tick(tick / 60.0, 1.0 / 60);
        }
    }
}

class SceneryLevelTest : public WorldTest {
  protected:
    // The base class is constructed first, so the engine's resource manager exists when the images
    // are registered, and they are gone again before the base is torn down.
    SceneryImages scenery;
};

TEST_F(SceneryLevelTest, EveryClassRoundTripsWithItsClassesAndValues) {
    std::vector<uint8_t> bytes;
    // Class descriptors are kept instead of objects, because the first stage and its objects end
    // with the block below.
    std::vector<const RuntimeClass*> classes;
    {
        WorldStage scene;
        buildScene(scene, 12, 10.0f, 2, 0.01f);
        for (RyxBase* object : objectsOf(scene)) {
            classes.push_back(object->getClass());
        }
        bytes = scene.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    // Saving the loaded level must give back the very same bytes, which covers values and order
    // without naming single fields.
    EXPECT_EQ(loaded.save(), bytes);
    std::vector<const RuntimeClass*> loadedClasses;
    for (RyxBase* object : objectsOf(loaded)) {
        loadedClasses.push_back(object->getClass());
    }
    EXPECT_EQ(loadedClasses, classes);
}

TEST_F(SceneryLevelTest, ALevelOfBadValuesLoadsAndTicks) {
    WorldStage loaded(true);
    loaded.load(badLevel());
    tickObjects(loaded, 3);
    for (RyxBase* object : objectsOf(loaded)) {
        if (auto* fence = dynamic_cast<Fence*>(object)) {
            // The type is kept as stored, and the layout still has to yield pieces for it.
            EXPECT_EQ(fence->fenceType, 9);
            EXPECT_EQ(fence->layout().size(), 3u);
        }
        if (auto* cord = dynamic_cast<LightCord*>(object)) {
            // A spacing of 0 gives no bulbs at all, not an endless number.
            EXPECT_EQ(cord->bulbs.firstChild, nullptr);
        }
        if (auto* ribbon = dynamic_cast<ScrollingSkinDeformer*>(object)) {
            EXPECT_EQ(ribbon->deformSegments, -3);
            // The negative count stays in the object, while the mesh made from it is empty.
            EXPECT_EQ(ribbon->getMesh()->vertexBuffer.vertices, 0);
        }
        if (auto* plant = dynamic_cast<VegetationBend*>(object)) {
            // A division by the zero mass would show up here as an infinity or NaN after three
            // ticks.
            EXPECT_TRUE(std::isfinite(plant->spring.position.y));
            EXPECT_TRUE(std::isfinite(plant->spring.velocity.y));
        }
    }
}

TEST_F(SceneryLevelTest, CountsBeyondTheirLimitsAreUsedClampedAndKeptAsStored) {
    WorldStage loaded(true);
    loaded.load(hugeCountLevel());
    tickObjects(loaded, 1);
    std::vector<int32_t> plantSegments;
    for (RyxBase* object : objectsOf(loaded)) {
        if (auto* ribbon = dynamic_cast<ScrollingSkinDeformer*>(object)) {
            // The mesh stops at 8192 vertices, yet the ribbon below still holds its 2^30 - 1, so
            // saving the level again would not change it.
            EXPECT_EQ(ribbon->getMesh()->vertexBuffer.vertices, 2 * 4096);
            EXPECT_EQ(ribbon->deformSegments, (1 << 30) - 1);
        }
        if (auto* fence = dynamic_cast<Fence*>(object)) {
            // The stakes are limited to 1024, and the other 1023 pieces match one for each gap
            // between neighbours.
            EXPECT_EQ(fence->layout().size(), 1024u + 1023u);
            EXPECT_EQ(fence->stakeCount, 1 << 30);
        }
        if (auto* cord = dynamic_cast<LightCord*>(object)) {
            // A spacing of a millionth would ask for millions of bulbs, so the count is cut to
            // 1024. It still fits an int, unlike a count that is refused and gives none.
            EXPECT_EQ(cord->bulbs.countChildren(), 1024);
        }
        if (auto* plant = dynamic_cast<VegetationBend*>(object)) {
            plantSegments.push_back(static_cast<ArcBentSprite*>(plant->pSkin)->segments);
        }
    }
    // INT32_MAX is lowered to 256 and 0 is raised to 1, in the order in which the plants were
    // added.
    EXPECT_EQ(plantSegments, (std::vector<int32_t>{256, 1}));
}

// The same level on an offscreen device: loaded, ticked and drawn.
class SceneryDrawingTest : public ::testing::Test {
  protected:
    SceneryDrawingTest() {
        RuntimeClassManager::getInstance().sortClasses();
        Ryx& engine = *graphics.engine;
        // This fixture doesn't build on WorldTest, so it gives the engine its dispatcher and input
        // itself. The images come last, as they join the resources of the engine.
        engine.pEventDispatcher = std::make_unique<EventDispatcher>();
        engine.pRyxInput = std::make_unique<RyxInput>();
        worldImages = std::make_unique<WorldImages>();
        scenery = std::make_unique<SceneryImages>();
    }

    ~SceneryDrawingTest() override {
        // The current role is static and would outlast the fixture, so it is cleared for the next
        // test. The images then go in reverse order of creation, while the engine in graphics
        // still exists.
        ReplicationRole::setCurrent(nullptr);
        scenery.reset();
        worldImages.reset();
    }

    GraphicsTestEngine graphics;
    std::unique_ptr<WorldImages> worldImages;
    std::unique_ptr<SceneryImages> scenery;
};

TEST_F(SceneryDrawingTest, ALevelOfBadValuesDraws) {
    WorldStage loaded(true);
    loaded.load(badLevel());
    tickObjects(loaded, 3);
    Ryx& engine = *graphics.engine;
    // Zeroed after loading and ticking, so that the count below comes from the render call alone.
    engine.stats.renderablesConsidered = 0;
    graphics.graphics().clear();
    // Level objects draw through their proxies, in the proxies' order.
    loaded.controller()->proxyList->render();
    // At least one renderable per level object shows that bad values did not make an object drop
    // out of drawing.
    EXPECT_GE(engine.stats.renderablesConsidered, static_cast<int>(objectsOf(loaded).size()));
}

} // namespace
