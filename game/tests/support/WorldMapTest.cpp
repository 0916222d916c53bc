/*
 * Fills the test's folder with ten copies of one new level, makes it the current folder, and
 * drives the world map by frames, injected input and direct edits of the profile and the running
 * level. A test calls openMap before runUntilState or endLevel, since both go through the valley
 * pointer. The profile helpers work without a map, so progress can be set up before it opens.
 */
#include "support/WorldMapTest.h"

#include "app/ContextManager.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "input/RyxInput.h"
#include "io/ResourceManager.h"
#include "level/ContextLevelManager.h"
#include "level/ContextValley.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "menus/ContextMenu.h"
#include "render/Quad.h"
#include "render/Texture.h"
#include "util/StringUtils.h"

#include <ryx/platform/DirectInput.h>

#include <fstream>

namespace {

// Adds the frames up to count - 1 of an image the fixture made with one frame.
void ensureFrames(const std::u16string& name, int count) {
    ResourceManager& resources = *ryx->pResourceManager;
    auto* texture = static_cast<Texture*>(resources.find(true, name));
    // Starts at 1 because frame 0 exists already. A count of 4 looks for ":1", ":2" and ":3" and
    // makes just those not found, so a repeated call adds nothing.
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

// Both values are static and outlast a test, so the constructor and the destructor each reset them
// to keep one test's navigation mode out of the next.
void resetNavigation() {
    ContextMenu::navigationMode = ContextMenu::NAVIGATION_POINTER;
    ContextMenu::navigationModeChangeFrame = -1;
}

} // namespace

WorldMapTest::WorldMapTest() {
    const std::vector<uint8_t> level = newLevel();
    std::filesystem::create_directories(folder.path + "/levels");
    for (int n = 0; n < 10; ++n) {
        std::ofstream file(folder.path + "/levels/a" + std::to_string(n) + ".lev", std::ios::binary);
        file.write(reinterpret_cast<const char*>(level.data()), static_cast<std::streamsize>(level.size()));
    }
    // Remembered before the switch, so that the destructor can leave the folder again while the
    // base class still holds it.
    previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    profile().currentLevel = ProfileData::NO_LEVEL;
    ensureFrames(u"worldmapMarker", 2);
    ensureFrames(u"valleyIcons", 4);
    ensureFrames(u"gui-game-speechBubble", 3);
    resetNavigation();
}

WorldMapTest::~WorldMapTest() {
    std::filesystem::current_path(previousFolder);
    resetNavigation();
}

ContextValley& WorldMapTest::openMap() {
    valley = new ContextValley;
    game->stack().pushContext(valley);
    frame();
    return *valley;
}

ProfileData& WorldMapTest::profile() const {
    ProfileManager& profiles = game->game->profiles;
    return profiles.slots[static_cast<size_t>(profiles.currentProfile)];
}

LevelStats& WorldMapTest::record(int level) const {
    return profile().levels[static_cast<size_t>(level)];
}

void WorldMapTest::finishLevels(int count) const {
    for (int n = 0; n < count; ++n) {
        record(n).bCompleted = true;
        record(n).bUnlocked = true;
    }
    // With a count of 3, levels 0 to 2 are finished, level 3 is unlocked and level 2 is selected.
    // With 10 there is no next level to unlock.
    if (count < 10) {
        record(count).bUnlocked = true;
    }
    profile().currentLevel = count - 1;
}

bool WorldMapTest::runUntilState(int state, double timeOut) {
    // The state is checked before each frame, so a state already reached costs no frame. The check
    // after the loop catches a change made by the last frame.
    for (double t = 0; t < timeOut; t += STEP) {
        if (valley->state == state) {
            return true;
        }
        frame();
    }
    return valley->state == state;
}

void WorldMapTest::endLevel(int32_t code, const LevelStats& run) {
    ContextLevelManager* runner = valley->levelManager();
    // A failed assertion returns from this method only; the calling test goes on.
    ASSERT_NE(runner, nullptr);
    auto* root = static_cast<MyRootObject*>(runner->server->root);
    root->gameController->runStats = run;
    runner->server->resultCode = code;
}

void WorldMapTest::pointAt(float x, float y) {
    // The map's origin lies at pointer position (400, 240), so the point (-100, 50) becomes (300,
    // 290).
    game->input().pointer = V3(x + 400.0f, y + 240.0f, 0.0f);
}

void WorldMapTest::tapAt(float x, float y) {
    pointAt(x, y);
    game->input().simulateTap();
    frame();
    frame();
}

void WorldMapTest::pressKey(int code) {
    // One frame runs with the key down and one with it up, so the key is free again for the next
    // call.
    platform::injectKeyboardKey(static_cast<uint8_t>(code), true);
    frame();
    platform::injectKeyboardKey(static_cast<uint8_t>(code), false);
    frame();
}

int WorldMapTest::countInLog(const std::string& text) const {
    const std::string whole = log();
    int count = 0;
    // The search resumes behind each match, so matches don't overlap: "aa" counts twice in "aaaa".
    // The text must not be empty, or the search would not move on.
    for (size_t at = whole.find(text); at != std::string::npos; at = whole.find(text, at + text.size())) {
        ++count;
    }
    return count;
}
