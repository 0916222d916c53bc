/*
 * Gives each test a headless engine of its own, started in SetUp and destroyed in TearDown. The
 * folders, the clock value and the engine are members, so tests can move the clock or read the log
 * while the engine runs.
 */
#pragma once
#include "core/HeadlessRyx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "language/Language.h"
#include "object/EventDispatcher.h"
#include "support/TestSupport.h"

#include <ryx/platform/Clock.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

// A headless engine with its own data folder, a log, a fixed calendar clock and the game's
// language object.
class GameTest : public ::testing::Test {
  protected:
    static constexpr int64_t FIXED_TIME = 1'700'000'000;

    void SetUp() override {
        std::filesystem::create_directories(dataHome.dataFolder());
        // The lambda reads the member on each call, so a test that changes it changes the time. It
        // captures this, which is why TearDown must remove it.
        platform::setCTimeSource([this] { return now; });
        HeadlessStartup startup;
        startup.logPath = logFolder.wideFile("game.log");
        startup.randomSeed = 1;
        engine = std::make_unique<HeadlessRyx>(startup);
        (*engine)->pLanguage = std::make_unique<Language>();
    }

    void TearDown() override {
        // The engine goes first, so the fixed clock is still in place while it shuts down.
        engine.reset();
        platform::setCTimeSource(nullptr);
    }

    // The input system, for the input-code names.
    RyxInput& startInput() {
        (*engine)->pConfig = std::make_unique<MemoryIniFile>(ByteBuffer());
        (*engine)->pConfig->fileName = logFolder.wideFile("FVL.cfg");
        (*engine)->pEventDispatcher = std::make_unique<EventDispatcher>();
        (*engine)->pRyxInput = std::make_unique<RyxInput>();
        // Valid until the engine is reset or this method is called again, which replaces the
        // object.
        return *(*engine)->pRyxInput;
    }

    Language& language() { return *getLanguage(); }
    std::string log() const { return readWholeFile(logFolder.file("game.log")); }
    // The name is appended directly, so the folder has to end with its separator.
    std::string dataFile(const std::string& name) const { return dataHome.dataFolder() + name; }

    ScopedDataHome dataHome;
    TemporaryFolder logFolder;
    int64_t now = FIXED_TIME;
    std::unique_ptr<HeadlessRyx> engine;
};
