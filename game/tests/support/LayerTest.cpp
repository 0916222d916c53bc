/*
 * Stands up just enough of the engine to run HUD and sky layers: input, language and event
 * objects, images and fonts made in memory, and a level stage. The constructor fills the shared
 * engine and the global application object first and builds the stage after the images and fonts.
 * Tests then attach layers to the stage's controller and feed touches through the input's contact
 * list. The fixture owns the textures and fonts and lends them out as plain pointers.
 */
#include "support/LayerTest.h"

#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "input/TouchContact.h"
#include "io/ResourceManager.h"
#include "language/Language.h"
#include "level/ContextBlender.h"
#include "level/ContextHud.h"
#include "level/ContextSky.h"
#include "level/GameController.h"
#include "object/EventDispatcher.h"
#include "object/RuntimeClassManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

namespace {
constexpr int LAYER_IMAGE_SIZE = 16;
constexpr int LAYER_GLYPH_WIDTH = 8;
constexpr int HUD_TOUCHSCREEN_FRAMES = 8;
constexpr int GUI_GAME_HUD_FRAMES = 3;
} // namespace

LayerTest::LayerTest() {
    RuntimeClassManager::getInstance().sortClasses();
    Ryx& engine = *graphics.engine;
    engine.pEventDispatcher = std::make_unique<EventDispatcher>();
    engine.pRyxInput = std::make_unique<RyxInput>();
    engine.pLanguage = std::make_unique<Language>();
    static_cast<Language&>(*engine.pLanguage).setLanguage(0);
    application = std::make_unique<MyGlobal>();
    global = application.get();
    addImage(u"hud-touchscreen", HUD_TOUCHSCREEN_FRAMES);
    addImage(u"gui-game-hud", GUI_GAME_HUD_FRAMES);
    addImage(u"sky", 1);
    global->fontMedium = makeFont();
    global->fontMediumOutline = makeFont();
    global->fontLarge = makeFont();
    stage = std::make_unique<WorldStage>();
    controller().playingArea = {-4000, 4800, 4000, 0};
}

LayerTest::~LayerTest() {
    // Contacts go while the input object still exists, and the stage goes before the application,
    // fonts and textures, which were set up ahead of it.
    clearContacts();
    stage.reset();
    global = nullptr;
    application.reset();
    fonts.clear();
    textures.clear();
    Ryx& engine = *graphics.engine;
    engine.pRyxInput.reset();
    engine.pEventDispatcher.reset();
}

void LayerTest::addImage(const std::u16string& name, int frames) {
    auto texture = std::make_unique<Texture>(LAYER_IMAGE_SIZE, LAYER_IMAGE_SIZE, 0);
    graphics.engine->pResourceManager->addResource(texture.get(), name);
    for (int frame = 0; frame < frames; ++frame) {
        // Each quad covers the whole image and is found by name and index: three frames of
        // "gui-game-hud" become "gui-game-hud:0" to "gui-game-hud:2".
        auto* quad = new Quad;
        quad->pTexture = texture.get();
        texture->addChild(quad);
        quad->setSize(LAYER_IMAGE_SIZE, LAYER_IMAGE_SIZE);
        graphics.engine->pResourceManager->addResource(quad, formatString(u"%s:%d", name, frame));
    }
    textures.push_back(std::move(texture));
}

// Gives each listed character a quad of the same width, so text widths are easy to predict: the
// five glyphs of "12:34" take 5 * 8 = 40 units. The returned pointer is valid until the destructor
// clears the fonts.
FontQuad* LayerTest::makeFont() {
    auto font = std::make_unique<FontQuad>();
    font->bUseFontCache = false;
    auto texture = std::make_unique<Texture>(LAYER_IMAGE_SIZE, LAYER_IMAGE_SIZE, 0);
    for (const char16_t c : std::u16string(u"0123456789:,.")) {
        auto* quad = new Quad;
        quad->pTexture = texture.get();
        texture->addChild(quad);
        quad->setSize(LAYER_GLYPH_WIDTH, LAYER_IMAGE_SIZE);
        font->getGlyph(c).pBaseQuad = quad;
    }
    textures.push_back(std::move(texture));
    fonts.push_back(std::move(font));
    return fonts.back().get();
}

RyxInput& LayerTest::input() const {
    return *graphics.engine->pRyxInput;
}

GameController& LayerTest::controller() const {
    return *stage->controller();
}

ContextHud& LayerTest::makeHud() {
    auto* hud = new ContextHud;
    stage->server->registerObject(hud, 0);
    controller().contextHUD = hud;
    controller().addChild(hud);
    return *hud;
}

ContextSky& LayerTest::makeSky() {
    auto* sky = new ContextSky;
    stage->server->registerObject(sky, 0);
    controller().contextBackground = sky;
    // The sky is placed relative to contextGame, so the game layer must already be there.
    controller().insertBefore(sky, controller().contextGame);
    return *sky;
}

TouchContact& LayerTest::addContact(float x, float y, bool bPressed) {
    auto* contact = new TouchContact(V3(x, y, 0), 0.0, 1, graphics.engine->frameCounter);
    contact->position = V3(x, y, 0);
    contact->bPressed = bPressed;
    // Set in either case, so passing false for bPressed gives a contact that is down without being
    // newly pressed.
    contact->bDown = true;
    input().contacts.addChild(contact);
    return *contact;
}

void LayerTest::clearContacts() const {
    input().contacts.deleteAllChildren();
}
