#include "support/ActorImages.h"

#include "audio/Sound.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/StringUtils.h"

namespace {
constexpr int ACTOR_TEXTURE_SIZE = 16;
constexpr int PRESENT_KINDS = 14;
} // namespace

ActorImages::ActorImages() {
    // The position in the list is the frame number, so reordering entries would give body parts
    // each other's size. The third entry, santa:2, carries the public width and height that tests
    // can refer to.
    add(u"santa", {{88, 188, {0, -50, 0}},
                   {76, 104, {2, -2, 0}},
                   {SANTA_WIDTH, SANTA_HEIGHT, {}},
                   {28, 70, {-1, 24, 0}},
                   {34, 68, {5, 23, 0}},
                   {32, 44, {4, 12, 0}},
                   {32, 44, {4, 12, 0}}});
    addUniform(u"santaHead", 3, {70, 94, {-3, -19, 0}});
    addUniform(u"santaEyes", EYE_FRAMES, {70, 94, {}});
    add(u"sleigh", {{224, 216, {}}, {224, 216, {}}, {28, 56, {}}});
    addUniform(u"propeller", 5, {124, 14, {0, -24, 0}});
    addUniform(u"propellerFast", 4, {124, 14, {0, -24, 0}});
    // The array has a fixed length: a missing row would silently become a 0 by 0 present, while an
    // extra one does not compile.
    const float presentSizes[PRESENT_KINDS][2] = {{32, 30},  {58, 20},  {24, 20},  {34, 10}, {28, 60},
                                                  {30, 20},  {34, 44},  {30, 54},  {30, 28}, {40, 50},
                                                  {90, 140}, {100, 60}, {70, 134}, {120, 20}};
    std::vector<Frame> presents;
    for (const auto& size : presentSizes) {
        presents.push_back({size[0], size[1], {}});
    }
    // The three sets share sizes, so present n measures the same whole, ruined or as a ghost.
    add(u"presents", presents);
    add(u"presentsRuined", presents);
    add(u"presentsGhosts", presents);
    add(u"sack", {{100, 160, {}}});
    addUniform(u"tag", TAG_FRAMES, {20, 20, {}});
    add(u"homes", {{240, 220, {}}, {220, 230, {}}, {230, 200, {}}, {200, 180, {}}, {180, 140, {}}});
    addUniform(u"flareBig", 1, {64, 64, {}});
    addUniform(u"glint", 1, {16, 16, {}});
    addUniform(u"smoke", 6, {48, 48, {}});
    // Numbering starts at 1 and gives editor_icons:1 to editor_icons:3, leaving frame 0 to the set
    // that already exists.
    addUniform(u"editor_icons_more", 3, {16, 16, {}}, 1);
    addSounds();
}

void ActorImages::addSounds() {
    std::vector<std::u16string> names = {
        u"santaJump",      u"magicHat",       u"santaDrop",   u"santaImpact",  u"santaHahaha0",
        u"santaHahaha1",   u"santaHeavy0",    u"santaHeavy1", u"soundLose",    u"santaDie",
        u"santaSpawn",     u"santaHohoho",    u"presentRuin", u"stardust",     u"propellerTurn",
        u"propellerStart", u"saveProgress",   u"snore",       u"footstepDirt", u"footstepStone",
        u"footstepWood",   u"footstepLeaves", u"footstepSnow"};
    for (int i = 0; i < 6; ++i) {
        names.push_back(formatString(u"santaLift%d", i));
    }
    ResourceManager& resources = *ryx->pResourceManager;
    for (const std::u16string& name : names) {
        // A sound that is already registered is left alone. It also stays out of the sounds list,
        // so the destructor deletes only what was made here.
        if (resources.find(false, name)) {
            continue;
        }
        auto* sound = new Sound(0, 1, name + u".ogg");
        sounds.push_back(sound);
        resources.addResource(sound, name);
    }
}

ActorImages::~ActorImages() {
    for (Texture* texture : textures) {
        delete texture;
    }
    for (Sound* sound : sounds) {
        delete sound;
    }
}

// The count must not be negative, as the cast would turn it into a huge size.
void ActorImages::addUniform(const std::u16string& name, int count, Frame frame, int firstFrame) {
    add(name, std::vector<Frame>(static_cast<size_t>(count), frame), firstFrame);
}

// The frames as "name:first", "name:first+1", ...; "editor_icons_more" adds frames to "editor_icons".
void ActorImages::add(const std::u16string& name, const std::vector<Frame>& frames, int firstFrame) {
    ResourceManager& resources = *ryx->pResourceManager;
    auto* texture = new Texture(ACTOR_TEXTURE_SIZE, ACTOR_TEXTURE_SIZE, 0);
    // Stored even when the texture is not registered below, so that it is still deleted.
    textures.push_back(texture);
    const bool bMore = name == u"editor_icons_more";
    const std::u16string frameName = bMore ? u"editor_icons" : name;
    // The name editor_icons belongs to another texture, so this one is reached only through its
    // quads.
    if (!bMore) {
        resources.addResource(texture, name);
    }
    int index = firstFrame;
    for (const Frame& frame : frames) {
        auto* quad = new Quad;
        quad->pTexture = texture;
        // The link goes both ways: the quad knows its texture and the texture lists the quad among
        // its skins.
        texture->skins.push_back(quad);
        // The size is set by hand because the texture is 16 by 16 whatever the frame measures.
        quad->setSize(frame.width, frame.height);
        quad->anchor = frame.anchor;
        resources.addResource(quad, formatString(u"%s:%d", frameName, index++));
    }
}
