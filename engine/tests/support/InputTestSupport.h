#pragma once
#include "core/HeadlessRyx.h"
#include "input/RyxInput.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "object/EventDispatcher.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/DirectInput.h>
#include <ryx/platform/Window.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

// A headless engine on hand-driven clocks with the dispatcher and the input system. Each frame moves
// the frame counter, both clocks and the frame timer on by one step, then polls the input.
class InputTest : public ::testing::Test {
  protected:
    static constexpr double FRAME_STEP = 0.0625;
    static constexpr int64_t COUNTER_FREQUENCY = 1'000'000;

    void SetUp() override {
        platform::setCounterSource([this] { return counter; }, COUNTER_FREQUENCY);
        platform::setMillisecondSource([this] { return milliseconds; });
        HeadlessStartup startup;
        startup.logPath = folder.wideFile("input.log");
        engine = std::make_unique<HeadlessRyx>(startup);
    }

    void TearDown() override {
        engine.reset();
        platform::releaseAllKeyboardKeys();
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }

    // Creates the dispatcher and the input system over a user configuration of this text.
    void startInput(const std::string& configuration = "") {
        ByteBuffer text;
        text.append(configuration.data(), static_cast<int32_t>(configuration.size()));
        (*engine)->pConfig = std::make_unique<MemoryIniFile>(text);
        // The engine saves it at its end.
        (*engine)->pConfig->fileName = folder.wideFile("FVL.cfg");
        (*engine)->pEventDispatcher = std::make_unique<EventDispatcher>();
        (*engine)->pRyxInput = std::make_unique<RyxInput>();
    }

    RyxInput& input() { return *(*engine)->pRyxInput; }
    EventDispatcher& dispatcher() { return *(*engine)->pEventDispatcher; }

    void advanceClocks(double seconds) {
        counter += static_cast<int64_t>(seconds * COUNTER_FREQUENCY);
        milliseconds += static_cast<uint32_t>(seconds * 1000);
    }

    void frame() {
        advanceClocks(FRAME_STEP);
        Ryx& ryx = **engine;
        ++ryx.frameCounter;
        ryx.timer.prevTickStart = ryx.timer.tickStart;
        ryx.timer.tickStart += FRAME_STEP;
        input().update();
    }

    std::string log() const { return readWholeFile(folder.file("input.log")); }
    bool logHas(const std::string& line) const { return log().find(line) != std::string::npos; }

    TemporaryFolder folder;
    int64_t counter = 1000;
    uint32_t milliseconds = 0;
    std::unique_ptr<HeadlessRyx> engine;
};
