/*
 * Registers in-memory textures, frame quads and sounds with the resource manager that ryx must
 * already hold, and builds a font whose glyphs share one page. The destructor deletes the textures
 * and sounds through their raw pointers. The font and its page follow as members, the font first
 * because it is declared last.
 */
#include "support/TriggerImages.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "text/FontQuad.h"
#include "util/StringUtils.h"

namespace {
constexpr int TRIGGER_TEXTURE_SIZE = 16;
constexpr float TRIGGER_GLYPH_WIDTH = 8.0f;
constexpr char16_t FIRST_GLYPH = u' ';
constexpr char16_t LAST_GLYPH = u'~';
} // namespace

TriggerImages::TriggerImages(int sweetFrames) {
    add(u"springboard", 2, 80, 30);
    add(u"telescope", 2, TELESCOPE_SIZE, TELESCOPE_SIZE);
    add(u"switch", 4, 40, 60);
    add(u"sweets", sweetFrames, SWEET_SIZE, SWEET_SIZE);
    add(u"gui-game-speechBubble", 3, 64, 64);
    add(u"gui-game-square", 1, 64, 64);
    glyphPage = std::make_unique<Texture>(TRIGGER_TEXTURE_SIZE, TRIGGER_TEXTURE_SIZE, 0);
    glyphFont = std::make_unique<FontQuad>();
    glyphFont->bUseFontCache = false;
    // Both ends are included, so codes 32 to 126 get 95 quads. They all lie on the one glyph page,
    // which takes them as children.
    for (char16_t c = FIRST_GLYPH; c <= LAST_GLYPH; ++c) {
        auto* quad = new Quad;
        quad->pTexture = glyphPage.get();
        glyphPage->addChild(quad);
        quad->setSize(TRIGGER_GLYPH_WIDTH, TRIGGER_TEXTURE_SIZE);
        glyphFont->getGlyph(c).pBaseQuad = quad;
    }
    ResourceManager& resources = *ryx->pResourceManager;
    for (const char16_t* name : {u"springboardSound", u"secretArea", u"switchButton", u"switchRaise",
                                 u"switchLower", u"sweetPickup", u"pop", u"platformStart"}) {
        // A name that is already registered keeps its sound, and only the sounds made here enter
        // the list that the destructor deletes.
        if (resources.find(false, name)) {
            continue;
        }
        auto* sound = new Sound(0, 1, std::u16string(name) + u".ogg");
        sounds.push_back(sound);
        resources.addResource(sound, name);
    }
}

TriggerImages::~TriggerImages() {
    for (Texture* texture : textures) {
        delete texture;
    }
    for (Sound* sound : sounds) {
        delete sound;
    }
}

void TriggerImages::add(const std::u16string& name, int frames, float width, float height) {
    ResourceManager& resources = *ryx->pResourceManager;
    auto* texture = new Texture(TRIGGER_TEXTURE_SIZE, TRIGGER_TEXTURE_SIZE, 0);
    textures.push_back(texture);
    resources.addResource(texture, name);
    // The frames replace the texture's whole-image quad, so that frame N is skins[N].
    for (Skin* skin : texture->skins) {
        delete skin;
    }
    texture->skins.clear();
    for (int i = 0; i < frames; ++i) {
        // The quad's place in skins and the number in its name stay in step: "switch" with 4
        // frames gives "switch:0" to "switch:3" for skins[0] to skins[3].
        auto* quad = new Quad;
        quad->pTexture = texture;
        texture->skins.push_back(quad);
        quad->setSize(width, height);
        resources.addResource(quad, formatString(u"%s:%d", name, i));
    }
}
