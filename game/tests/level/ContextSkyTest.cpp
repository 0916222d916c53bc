/*
 * Renders the sky layer and judges it by the pixels and by the number of renderables the engine
 * considered. Beyond the plain picture, the tests follow the picture cache, which draws a sky anew
 * until two frames are alike and then uses a copy until something the picture depends on changes.
 * In edit mode the layer draws no sprites and clears to a colour that depends on the keys.
 */
#include "support/LayerTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextSky.h"
#include "level/WaypointCamera.h"
#include "render/Camera.h"
#include "render/Renderable.h"
#include "render/Skin.h"
#include "render/Texture.h"

#include <ryx/platform/ResultCodes.h>

#include <functional>
#include <vector>

namespace {

// Laid down before each render, so that a pixel the sky neither cleared nor drew over shows up as
// grey.
constexpr uint32_t GREY = 0xFF404040u;

class ContextSkyTest : public LayerTest {
  protected:
    // Clears the frame to grey, renders the sky and counts the sprites it drew.
    int render(ContextSky& sky) const {
        graphics.device().clear(0, nullptr, D3DCLEAR_TARGET, GREY, 1.0f, 0);
        const int before = graphics.engine->stats.renderablesConsidered;
        sky.render();
        return graphics.engine->stats.renderablesConsidered - before;
    }

    uint32_t centre() const { return graphics.pixel(200, 120); }

    // The sky's frame of the given sky, drawn anew or from its copy.
    std::vector<uint32_t> picture(ContextSky& sky) const {
        render(sky);
        return graphics.readPixels();
    }

    // The sky image in colours that change from texel to texel, magnified so that filtering blends them.
    static void paintSky(ContextSky& sky) {
        auto* texture = FIND_RESOURCE(Texture, u"sky");
        // A failed ASSERT leaves this helper only; the test that called it runs on with an
        // unpainted sky.
        ASSERT_NE(texture, nullptr);
        texture->ensureLoaded();
        std::vector<uint32_t> texels(static_cast<size_t>(texture->width) * texture->height);
        for (size_t i = 0; i < texels.size(); ++i) {
            // The alpha byte is forced to opaque whatever the product holds: texel 1 is 0xFF0A1F37
            // and texel 2 is 0xFF143E6E. Neighbours differ, so a shifted or differently filtered
            // copy would not match.
            texels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x0A1F37u);
        }
        const D3DRECT whole{0, 0, texture->width, texture->height};
        ASSERT_EQ(texture->dxTexture->loadFromMemory(nullptr, texels.data(), D3DFMT_A8R8G8B8,
                                                     static_cast<uint32_t>(texture->width) * 4, whole),
                  D3D_OK);
        sky.skySprite->setScale(9.3f, 7.1f, 1.0f);
    }
};

TEST_F(ContextSkyTest, DrawsTheSkyPictureOnAStillCamera) {
    ContextSky& sky = makeSky();
    ASSERT_EQ(sky.countChildren(), 1);
    EXPECT_EQ(sky.firstChild, sky.skySprite);
    EXPECT_NE(dynamic_cast<WaypointCamera*>(sky.pCamera.get()), nullptr);
    EXPECT_EQ(render(sky), 1);
    EXPECT_EQ(sky.skySprite->pSkin, FIND_RESOURCE(Skin, u"sky:0"));
    EXPECT_EQ(sky.skySprite->position, V3(0, 0, 0));
}

TEST_F(ContextSkyTest, ASkyDrawnAlikeTwiceIsCopiedWithTheSamePixelsWhileNothingItDependsOnChanges) {
    ContextSky& sky = makeSky();
    paintSky(sky);
    // The first frame is drawn, the second is drawn and copied, and the third comes from the copy.
    // All three must have the same pixels.
    const std::vector<uint32_t> drawn = picture(sky);
    EXPECT_TRUE(picture(sky) == drawn);
    EXPECT_FALSE(sky.pictureCache.drewFromCopy()) << "the second frame alike takes the copy";
    EXPECT_TRUE(picture(sky) == drawn);
    EXPECT_TRUE(sky.pictureCache.drewFromCopy());

    // Each entry makes its change on true and takes it back on false. The camera entry adds and
    // subtracts the same shift, so the two calls must come in pairs.
    const std::vector<std::function<void(bool)>> changes = {
        [&sky](bool bChanged) { sky.skySprite->color = bChanged ? 0xFF8090A0u : 0xFFFFFFFFu; },
        [&sky](bool bChanged) { sky.skySprite->setPosition(bChanged ? 13.0f : 0.0f, 0.0f, 0.0f); },
        [&sky](bool bChanged) {
            const float shift = bChanged ? 21.0f : -21.0f;
            sky.pCamera->renderEye.x += shift;
            sky.pCamera->renderLookAt.x += shift;
        },
    };
    for (size_t change = 0; change < changes.size(); ++change) {
        changes[change](true);
        // Other pixels than before prove that the old copy was not shown for the changed sky.
        const std::vector<uint32_t> changed = picture(sky);
        EXPECT_TRUE(changed != drawn) << "change " << change;
        changes[change](false);
        // Taking the change back does not bring the old copy back: this frame is drawn anew, the
        // next one is copied, and the one after that uses the copy.
        EXPECT_TRUE(picture(sky) == drawn) << "change " << change;
        EXPECT_FALSE(sky.pictureCache.drewFromCopy()) << "change " << change;
        picture(sky);
        EXPECT_TRUE(picture(sky) == drawn) << "change " << change;
        EXPECT_TRUE(sky.pictureCache.drewFromCopy()) << "change " << change;
    }
}

TEST_F(ContextSkyTest, ClearsToDarkBlueWhileEditingAndToBlackOnShiftF9) {
    ContextSky& sky = makeSky();
    stage->enterEditMode();
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::EDITING_BLUE);
    // Shift is down in this frame and the previous one, so it is held. F9 is down in this frame
    // alone, so it counts as newly pressed until previousKeys has it too.
    input().keys[ContextSky::RIGHT_SHIFT] = RyxInput::DOWN_BIT;
    input().previousKeys[ContextSky::RIGHT_SHIFT] = RyxInput::DOWN_BIT;
    input().keys[ContextSky::F9] = RyxInput::DOWN_BIT;
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::BLACK);
    input().previousKeys[ContextSky::F9] = RyxInput::DOWN_BIT;
    EXPECT_EQ(render(sky), 0);
    EXPECT_EQ(centre(), ContextSky::EDITING_BLUE) << "only in the frame F9 goes down";
}

} // namespace
