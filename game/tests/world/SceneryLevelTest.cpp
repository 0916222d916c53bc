#include "support/WorldTest.h"

#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "net/Server.h"
#include "object/ChildIterator.h"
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
#include <memory>
#include <string>
#include <vector>

namespace {

// Every image the scenery classes look up, each with eight 32 by 32 frames as "name:i" and in its
// frame list.
class SceneryLevelTest : public WorldTest {
  protected:
    SceneryLevelTest() {
        for (const char16_t* name : {u"ribbon", u"fence", u"xmas_cord", u"xmas_light_base", u"xmas_light_on",
                                     u"xmas_light_off", u"woodsign", u"bush", u"arctic", u"hills"}) {
            addImage(name);
        }
    }

    void addImage(const std::u16string& name) {
        images.push_back(std::make_unique<Texture>(32, 32, 0));
        Texture* texture = images.back().get();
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
            resources.addResource(quad, name + u":" + std::u16string(1, char16_t(u'0' + frame)));
        }
    }

    template <class T> T* add(WorldStage& scene, T* object) {
        scene.server->registerObject(object, 0);
        return object;
    }

    template <class T> void finish(WorldStage& scene, T* object) {
        object->rpcNetPostReplicate();
        object->rpcNetPostReplicateGlobal();
        scene.controller()->objectList->rpcAddChild(object);
    }

    Quad* frame(const std::u16string& name) const { return FIND_RESOURCE(Quad, name + u":0"); }

    // One of every class, with the values given; a loop with zero length among the paths.
    void buildScene(WorldStage& scene, int32_t sections, float separation, int32_t fenceType,
                    float springMass) {
        scene.addHero({0, 0, 0});
        auto* path = add(scene, new BezierPath);
        path->construct();
        path->addPoint(5, 5, 0);
        path->addPoint(5, 5, 0);
        path->closeLoop();
        finish(scene, path);

        auto* ribbon = add(scene, new ScrollingSkinDeformer);
        ribbon->construct(frame(u"ribbon"));
        ribbon->deformSegments = sections;
        finish(scene, ribbon);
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
        bush->construct(frame(u"bush"));
        finish(scene, bush);

        auto* sign = add(scene, new WoodSign);
        sign->construct();
        finish(scene, sign);

        auto* plant = add(scene, new VegetationBend);
        plant->construct(frame(u"bush"));
        plant->spring.mass = springMass;
        plant->spring.position.y = 0.2f;
        finish(scene, plant);

        auto* body = add(scene, new PhysObject);
        body->construct();
        body->physPoint.resetPosition(3, 4, 0);
        finish(scene, body);
    }

    static std::vector<RyxBase*> objectsOf(WorldStage& scene) {
        std::vector<RyxBase*> list;
        for (ChildIterator it(scene.controller()->objectList, 0); !it.bDone; it.next()) {
            list.push_back(static_cast<RyxBase*>(it.current));
        }
        return list;
    }

    static constexpr int FRAMES = 8;
    std::vector<std::unique_ptr<Texture>> images;
};

TEST_F(SceneryLevelTest, EveryClassRoundTripsWithItsClassesAndValues) {
    std::vector<uint8_t> bytes;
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
    EXPECT_EQ(loaded.save(), bytes);
    std::vector<const RuntimeClass*> loadedClasses;
    for (RyxBase* object : objectsOf(loaded)) {
        loadedClasses.push_back(object->getClass());
    }
    EXPECT_EQ(loadedClasses, classes);
}

TEST_F(SceneryLevelTest, ALevelOfBadValuesLoadsAndTicks) {
    std::vector<uint8_t> bytes;
    {
        WorldStage scene;
        buildScene(scene, -3, 0.0f, 9, 0.0f);
        bytes = scene.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    for (int tick = 0; tick < 3; ++tick) {
        nextFrame();
        for (RyxBase* object : objectsOf(loaded)) {
            object->tick(tick / 60.0, 1.0 / 60);
        }
    }
    for (RyxBase* object : objectsOf(loaded)) {
        if (auto* fence = dynamic_cast<Fence*>(object)) {
            EXPECT_EQ(fence->fenceType, 9);
            EXPECT_EQ(fence->layout().size(), 3u);
        }
        if (auto* cord = dynamic_cast<LightCord*>(object)) {
            EXPECT_EQ(cord->bulbs.firstChild, nullptr);
        }
        if (auto* ribbon = dynamic_cast<ScrollingSkinDeformer*>(object)) {
            EXPECT_EQ(ribbon->deformSegments, -3);
            EXPECT_EQ(ribbon->getMesh()->vertexBuffer.vertices, 0);
        }
        if (auto* plant = dynamic_cast<VegetationBend*>(object)) {
            EXPECT_TRUE(std::isfinite(plant->spring.position.y));
            EXPECT_TRUE(std::isfinite(plant->spring.velocity.y));
        }
    }
}

} // namespace
