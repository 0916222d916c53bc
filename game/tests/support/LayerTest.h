#pragma once
#include "app/MyGlobal.h"
#include "support/GraphicsTestSupport.h"
#include "support/WorldStage.h"
#include "util/V3.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class ContextHud;
class ContextSky;
class FontQuad;
class GameController;
class Quad;
class RyxInput;
class Texture;
class TouchContact;

// A level's layers on the offscreen device: the application object with its settings, fonts made in
// memory (every digit, ':' and ',' 8 units wide), the HUD and sky images ("hud-touchscreen" frames 0-7,
// "gui-game-hud" 0-2, "sky" 0), the input and language objects, and a level on a server role whose
// controller has its game layer and, made by the test, its sky and HUD layers.
class LayerTest : public ::testing::Test {
  protected:
    static constexpr double FRAME = 1.0 / 32.0;

    LayerTest();
    ~LayerTest() override;

    RyxInput& input() const;
    GameController& controller() const;
    // The layers, made with the current settings and joined to the controller.
    ContextHud& makeHud();
    ContextSky& makeSky();
    // A contact at a point in pointer units (800 by 480 from the bottom left, y up).
    TouchContact& addContact(float x, float y, bool bPressed);
    void clearContacts() const;

    GraphicsTestEngine graphics;
    std::unique_ptr<MyGlobal> application;
    std::unique_ptr<WorldStage> stage;

  private:
    void addImage(const std::u16string& name, int frames);
    FontQuad* makeFont();

    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<std::unique_ptr<FontQuad>> fonts;
};
