#include "FuzzSupport.h"
#include "LevelNumberMutator.h"
#include "LevelValidator.h"
#include "app/MyGlobal.h"
#include "audio/Sound.h"
#include "core/HeadlessRyx.h"
#include "core/Ryx.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "net/NetAddress.h"
#include "net/NetConnection.h"
#include "net/Packet.h"
#include "object/RuntimeClassManager.h"
#include "render/Quad.h"
#include "util/StringUtils.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

// Any bytes as a level file through the level runner's checked load: the packet read checked, the tree
// checked for what the game needs, and a refused level leaves nothing registered and says why; a level
// that stands goes through the level checks of "ryxtool validate", is set up and dropped again. The
// application object exists without loaded content: the images the classes' constructors name are stood in
// for by empty frames; a name outside them ends the input through its fatal error, like a damaged file. The
// same goes for the sounds the actors find. Half the mutations rewrite one number of the level's property
// records to an extreme value.

namespace {

constexpr int LEVEL_FLAGS = Packet::NETWORK | Packet::PERSISTENT;
constexpr int FRAMES_PER_IMAGE = 16;
const char16_t* const STAND_IN_IMAGES[] = {
    u"hud-touchscreen", u"gui-game-hud", u"sky",          u"santa",         u"santaHead",
    u"santaEyes",       u"sleigh",       u"propeller",    u"propellerFast", u"terrain-dirt",
    u"arctic",          u"hills",        u"editor_icons", u"editor_areas",  u"woodsign",
    u"glint",           u"smoke",        u"snowFlake",    u"presents",      u"presentsRuined",
    u"presentsGhosts",  u"tag",          u"sack",         u"homes",         u"flareBig",
    u"tree-4"};
// The sounds the actors find when they are set up.
const char16_t* const STAND_IN_SOUNDS[] = {u"snore"};

void addStandIns(std::vector<std::unique_ptr<Quad>>& quads, std::vector<std::unique_ptr<Sound>>& sounds) {
    ResourceManager& resources = *ryx->pResourceManager;
    for (const char16_t* name : STAND_IN_SOUNDS) {
        sounds.push_back(std::make_unique<Sound>(0, 1, std::u16string(name) + u".ogg"));
        resources.addResource(sounds.back().get(), name);
    }
    for (const char16_t* image : STAND_IN_IMAGES) {
        for (int frame = 0; frame < FRAMES_PER_IMAGE; ++frame) {
            quads.push_back(std::make_unique<Quad>());
            resources.addResource(quads.back().get(), formatString(u"%s:%d", image, frame));
        }
    }
}

void loadLevel(const uint8_t* data, size_t size) {
    GameServer server(ContextLevelManager::HOST_KIND, ContextLevelManager::MAX_PLAYERS,
                      ContextLevelManager::GAME_ID, 1.11, u"Fuzz");
    NetAddress address;
    address.setBoth(0, ContextLevelManager::HOST_NAME);
    server.connection = new NetConnection(address);
    server.bOwnsConnection = true;
    Packet level(LEVEL_FLAGS, static_cast<int>(size));
    level.writeBytes(data, static_cast<int>(size));
    level.rewindToRead();
    std::u16string failure;
    const bool bLoaded = server.startChecked(level, failure);
    if (!bLoaded && (!server.objectMap.empty() || server.root || failure.empty())) {
        std::abort();
    }
    if (bLoaded) {
        LevelValidator validator(server, -1);
        validator.check();
        validator.summarise();
    }
}

void startEngine() {
    static std::vector<std::unique_ptr<Quad>> standIns;
    static std::vector<std::unique_ptr<Sound>> standInSounds;
    static HeadlessRyx* engine = [] {
        installThrowingFatalErrorSink();
        char folder[] = "/tmp/level-fuzz-XXXXXX";
        if (mkdtemp(folder)) {
            setenv("XDG_DATA_HOME", folder, 1);
        }
        auto* headless = new HeadlessRyx;
        RuntimeClassManager::getInstance().sortClasses();
        global = new MyGlobal;
        addStandIns(standIns, standInSounds);
        return headless;
    }();
    (void)engine;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t* data, size_t size, size_t maxSize, unsigned seed) {
    startEngine();
    return levelnumbers::mutate(data, size, maxSize, seed);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    startEngine();
    if (size > static_cast<size_t>(ContextLevelManager::MAX_LEVEL_FILE_SIZE)) {
        return 0;
    }
    try {
        loadLevel(data, size);
    } catch (const FatalError&) {
    }
    return 0;
}
