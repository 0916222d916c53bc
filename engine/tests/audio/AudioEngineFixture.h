#pragma once
#include "audio/RyxAudio.h"
#include "core/HeadlessRyx.h"
#include "io/FileManager.h"
#include "io/MemoryIniFile.h"
#include "object/ObjectList.h"
#include "object/RyxBase.h"
#include "ryx/platform/Audio.h"
#include "ryx/platform/AudioBackend.h"
#include "ryx/platform/Clock.h"
#include "support/AudioFixtures.h"
#include "support/ScriptedAudioBackend.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace audiotest {

// Installs the engine's clocks before the engine starts and restores the real ones afterwards.
class ScriptedClock {
  public:
    static constexpr int64_t FREQUENCY = 1000000;
    ScriptedClock() {
        platform::setCounterSource([this] { return counter; }, FREQUENCY);
        platform::setMillisecondSource([this] { return static_cast<uint32_t>(counter / 1000); });
    }
    ~ScriptedClock() {
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }
    ScriptedClock(const ScriptedClock&) = delete;
    ScriptedClock& operator=(const ScriptedClock&) = delete;

    void advance(double seconds) { counter += static_cast<int64_t>(seconds * FREQUENCY); }

    int64_t counter = 1000;
};

// A headless engine with a user configuration file, a scripted sound system and a scripted clock.
// Sounds are WAV files written into the test's folder and read from the disk.
class AudioEngineTest : public ::testing::Test {
  public:
    static constexpr uint32_t RATE = 10000;

  protected:
    AudioEngineTest() {
        sound.devices = {{"Speakers", "scripted", true}, {"Headphones", "scripted", false}};
        platform::setAudioBackend(std::make_unique<ScriptedBackend>(sound));
        engine->pFileManager->bDiskOnly = true;
        engine->pConfig = std::make_unique<MemoryIniFile>(configPath());
    }
    ~AudioEngineTest() override {
        engine->pRyxAudio.reset();
        platform::setAudioBackend(nullptr);
    }

    std::u16string configPath() const { return home.folder.wideFile("user.cfg"); }
    std::string logText() const { return readWholeFile(home.folder.file("test.log")); }

    void setConfig(const std::string& text) {
        writeWholeFile(home.folder.file("user.cfg"), text);
        engine->pConfig = std::make_unique<MemoryIniFile>(configPath());
    }

    void startAudio() { engine->pRyxAudio = std::make_unique<RyxAudio>(); }
    // Output at the sounds' own rate, so a mixed frame is a played frame.
    void startAudioAtTestRate() {
        setConfig("[RyxAudio]\r\nfrequency=" + std::to_string(RATE) + "\r\n");
        startAudio();
    }

    // A mono WAV file of `frames` frames at RATE; the name to load it by.
    std::u16string writeWav(const std::string& name, uint32_t frames) const {
        const std::vector<uint8_t> wav = makeWav(sineWave(440, RATE, frames, 1), 1, RATE);
        writeWholeFile(home.folder.file(name), std::string(wav.begin(), wav.end()));
        return home.folder.wideFile(name);
    }

    // Mixes `frames` frames on the opened scripted device.
    void pull(uint32_t frames) {
        std::vector<int16_t> out(2 * static_cast<size_t>(frames));
        sound.render(out.data(), frames);
    }

    // One engine mode step as the engine announces it: audio first, then every object.
    void stepMode(int oldMode, int newMode) {
        engine->ryxMode = newMode;
        engine->pRyxAudio->onRYXmodeChange(oldMode, newMode);
        for (BasicLink* node = engine->allObjects.firstChild; node; node = node->next) {
            static_cast<ObjectList*>(node)->owner->onRYXmodeChange(oldMode, newMode);
        }
    }

    ScriptedClock clock;
    ScriptedSoundSystem sound;
    ScopedDataHome home;
    HeadlessRyx engine{HeadlessStartup{home.folder.wideFile("test.log")}};
};

} // namespace audiotest
