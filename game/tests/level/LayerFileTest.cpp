/*
 * Saves a stage holding a sky layer and a HUD layer, loads the bytes into a second stage and
 * checks that both layers come back with their classes, ids and child counts. The fixture puts the
 * touchscreen texture and its frames into the engine's resource manager before a test makes its
 * first layer. The saving stage is gone before the loading one is made, so the byte vector is what
 * connects the two.
 */
#include "support/WorldTest.h"

#include "io/ResourceManager.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/ContextSky.h"
#include "level/GameController.h"
#include "level/HudTouchButton.h"
#include "level/WaypointCamera.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/StringUtils.h"

#include <memory>

namespace {

constexpr int TOUCHSCREEN_FRAMES = 8;
constexpr int LAYER_FILE_IMAGE_SIZE = 16;

// Headless, the layers of a level file spawn from their class ids with everything their constructors
// make, and nothing of that is stored twice.
class LayerFileTest : public WorldTest {
  protected:
    LayerFileTest() {
        ResourceManager& resources = *(*engine)->pResourceManager;
        resources.addResource(touchscreen.get(), u"hud-touchscreen");
        for (int frame = 0; frame < TOUCHSCREEN_FRAMES; ++frame) {
            // The quads are registered one by one as "hud-touchscreen:0" to "hud-touchscreen:7",
            // beside the whole texture under its plain name.
            auto* quad = new Quad;
            quad->pTexture = touchscreen.get();
            touchscreen->addChild(quad);
            quad->setSize(LAYER_FILE_IMAGE_SIZE, LAYER_FILE_IMAGE_SIZE);
            resources.addResource(quad, formatString(u"hud-touchscreen:%d", frame));
        }
    }

    // Registers the layer with the stage's server before it becomes a child of the controller. The
    // caller still has to store the pointer in the controller's own field.
    template <class Layer> Layer* addLayer(WorldStage& stage) const {
        auto* layer = new Layer;
        stage.server->registerObject(layer, 0);
        stage.controller()->addChild(layer);
        return layer;
    }

    std::unique_ptr<Texture> touchscreen =
        std::make_unique<Texture>(LAYER_FILE_IMAGE_SIZE, LAYER_FILE_IMAGE_SIZE, 0);
};

TEST_F(LayerFileTest, SkyAndHudLayersLoadBackFromALevelFile) {
    std::vector<uint8_t> bytes;
    {
        WorldStage stage;
        stage.controller()->contextBackground = addLayer<ContextSky>(stage);
        stage.controller()->contextHUD = addLayer<ContextHud>(stage);
        bytes = stage.save();
    }
    WorldStage loaded(true);
    loaded.load(bytes);
    GameController& controller = *loaded.controller();
    ASSERT_NE(controller.contextBackground, nullptr);
    ASSERT_NE(controller.contextHUD, nullptr);
    EXPECT_EQ(controller.contextBackground->getClass(), &ContextSky::classRecord);
    EXPECT_EQ(ContextSky::classRecord.id, 0x1cef93a5u);
    EXPECT_EQ(controller.contextHUD->getClass(), &ContextHud::classRecord);
    EXPECT_EQ(ContextHud::classRecord.id, 0xeabb58a6u);
    // A layer that got its children both from its constructor and from the file would count double
    // here, 2 and 14.
    EXPECT_EQ(controller.contextBackground->countChildren(), 1);
    EXPECT_EQ(controller.contextHUD->countChildren(), 7);
    EXPECT_EQ(controller.contextHUD->leftButton->position, V3(-350, -190, 0));
    EXPECT_NE(dynamic_cast<WaypointCamera*>(controller.contextGame->pCamera.get()), nullptr);
}

} // namespace
