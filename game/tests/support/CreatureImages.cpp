/*
 * Registers small textures, their frames and sounds with the engine's resource manager under the
 * names by which creatures can find them. The engine must be running before the constructor is
 * called, because the resource manager is reached through the global engine pointer. The textures
 * and sounds made here are remembered and deleted by the destructor.
 */
#include "support/CreatureImages.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/StringUtils.h"

namespace {
constexpr int CREATURE_TEXTURE_SIZE = 16;
} // namespace

CreatureImages::CreatureImages() {
    add(u"firefly", std::vector<Frame>(FIREFLY_FRAMES, {46, 36, {}}));
    add(u"hedgy", {{64, 56, {}}, {64, 56, {}}, {16, 20, {0, -8, 0}}});
    add(u"mole", {{100, 60, {0, 10, 0}}, {50, 60, {}}, {50, 60, {}}, {50, 60, {}}, {50, 60, {}}});
    add(u"owl", {{64, 62, {}}, {64, 62, {}}, {64, 62, {}}});
    add(u"feather", std::vector<Frame>(FEATHER_FRAMES, {24, 10, {}}));
    add(u"reindeer", {{140, 130, {}}, {60, 60, {}}, {60, 60, {}}});
    addSounds();
}

CreatureImages::~CreatureImages() {
    for (Texture* texture : textures) {
        delete texture;
    }
    for (Sound* sound : sounds) {
        delete sound;
    }
}

void CreatureImages::addSounds() {
    std::vector<std::u16string> names = {u"fireflyBuzz", u"hedgehogSqueak", u"moleIn",   u"moleOut",
                                         u"moleAttack",  u"owlAttack",      u"owlIdle0", u"owlIdle1"};
    for (int i = 0; i < 4; ++i) {
        // Gives mooseIdle0 to mooseIdle3.
        names.push_back(formatString(u"mooseIdle%d", i));
    }
    ResourceManager& resources = *ryx->pResourceManager;
    for (const std::u16string& name : names) {
        // A name that is already registered keeps its sound. It is not added to the sounds list
        // either, so the destructor deletes only what was made here.
        if (resources.find(false, name)) {
            continue;
        }
        auto* sound = new Sound(0, 1, name + u".ogg");
        sounds.push_back(sound);
        resources.addResource(sound, name);
    }
}

void CreatureImages::add(const std::u16string& name, const std::vector<Frame>& frames) {
    ResourceManager& resources = *ryx->pResourceManager;
    auto* texture = new Texture(CREATURE_TEXTURE_SIZE, CREATURE_TEXTURE_SIZE, 0);
    textures.push_back(texture);
    // Only the frames given: not the whole-texture frame that a new texture starts with.
    for (Skin* skin : texture->skins) {
        delete skin;
    }
    // The pointers left in the list refer to skins just deleted, so they must go before the new
    // quads are appended.
    texture->skins.clear();
    resources.addResource(texture, name);
    int index = 0;
    for (const Frame& frame : frames) {
        auto* quad = new Quad;
        quad->pTexture = texture;
        texture->skins.push_back(quad);
        quad->setSize(frame.width, frame.height);
        quad->anchor = frame.anchor;
        // The texture has the bare name and the frames count from 0 in the order given: "owl" is
        // followed by "owl:0", "owl:1" and "owl:2".
        resources.addResource(quad, formatString(u"%s:%d", name, index++));
    }
}
