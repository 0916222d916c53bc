#pragma once
#include "support/LevelTest.h"

#include <cstdint>
#include <filesystem>
#include <string>

class ContextValley;
class LevelStats;
class ProfileData;

// The world map on the headless game: ten new levels as "./levels/a0.lev" to "a9.lev" in the test's
// folder (the current folder while the test runs), a fresh profile that never saw the map, and the
// frames of the map's images that the loader's fixture leaves out.
class WorldMapTest : public LevelTest {
  protected:
    WorldMapTest();
    ~WorldMapTest() override;

    // Pushes a new map and runs the frame that activates it.
    ContextValley& openMap();
    ContextValley& map() const { return *valley; }
    ProfileData& profile() const;
    LevelStats& record(int level) const;
    // Levels 0 to count - 1 finished, the next one unlocked, the last finished one selected.
    void finishLevels(int count) const;

    // Frames until the map is in the state; false after the time-out.
    bool runUntilState(int state, double timeOut = 30.0);
    // Ends the running level with the code and the run's figures.
    void endLevel(int32_t code, const LevelStats& run);
    // The pointer at a point of the map's camera space; in touch mode, as the engine starts.
    void pointAt(float x, float y);
    // A press and release at the point, with the two frames they take.
    void tapAt(float x, float y);
    void pressKey(int code);
    int countInLog(const std::string& text) const;

    ContextValley* valley = nullptr;
    std::filesystem::path previousFolder;
};
