#pragma once
#include "app/Global.h"
#include "io/ResourceManager.h"
#include "level/GameController.h"
#include "level/MyRootObject.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "support/ShellTestEngine.h"
#include "support/WorldStage.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

// The loaded application with a level on a server role: overlays are ticked frame by frame with the
// role's network tick every third frame of 1/60 s, as the role's 0.05 s interval gives.
class LevelOverlayTest : public ::testing::Test {
  protected:
    static constexpr int FRAMES_PER_NETWORK_TICK = 3;

    void SetUp() override {
        shell.runLoader();
        ASSERT_TRUE(shell.isLoaded());
        stage = std::make_unique<WorldStage>();
        savedFonts = {global->fontLarge, global->fontMedium};
    }

    void TearDown() override {
        global->fontLarge = savedFonts[0];
        global->fontMedium = savedFonts[1];
        stage.reset();
    }

    // The loader fixture's images have one frame; the frames "name:1" up to count - 1 are added as
    // quads of the whole image where they are missing.
    static void ensureFrames(const std::u16string& name, int count) {
        ResourceManager& resources = *ryx->pResourceManager;
        auto* texture = static_cast<Texture*>(resources.find(true, name));
        for (int frame = 1; frame < count; ++frame) {
            const std::u16string frameName = name + u":" + utf8ToWide(std::to_string(frame));
            if (!resources.find(false, frameName)) {
                auto* quad = new Quad;
                quad->pTexture = texture;
                texture->addChild(quad);
                quad->setSize(16, 16);
                resources.addResource(quad, frameName);
            }
        }
    }

    GameController& controller() const { return *stage->controller(); }

    // Keys held from the next frame on, written into the input's table after it polls.
    void press(int code) {
        heldKeys.insert(code);
        touchedKeys.insert(code);
    }
    void release(int code) { heldKeys.erase(code); }

    // Polls the input and applies the held keys.
    void advance() {
        shell.advance();
        RyxInput& input = shell.input();
        for (int code : touchedKeys) {
            const bool bHeld = heldKeys.contains(code);
            input.keys[static_cast<size_t>(code)] = bHeld ? RyxInput::DOWN_BIT : 0;
        }
    }

    // One frame of the overlay's own tick; the role's network tick comes every third frame.
    void frame(Context& overlay) {
        advance();
        ++frameNumber;
        stage->server->bNetworkTick = frameNumber % FRAMES_PER_NETWORK_TICK == 0;
        overlay.tickWrapper(0, ShellTestEngine::FRAME_STEP);
    }

    ShellTestEngine shell;
    std::unique_ptr<WorldStage> stage;
    std::array<FontQuad*, 2> savedFonts{};
    int frameNumber = 0;
    std::set<int> heldKeys;
    std::set<int> touchedKeys;
};
