#pragma once
#include "app/ContextManager.h"
#include "app/Global.h"
#include "app/MyGlobal.h"
#include "audio/RyxAudio.h"
#include "core/Context.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "input/RyxInput.h"
#include "io/FileUtils.h"
#include "language/Language.h"
#include "object/EventDispatcher.h"
#include "support/GraphicsTestSupport.h"
#include "support/LoaderFixture.h"

#include <ryx/platform/Clock.h>
#include <ryx/platform/DirectInput.h>

#include <functional>
#include <memory>

// The application over the loader's fixture on an offscreen device, with hand-driven clocks: the input
// system, the game's texts and a MyGlobal whose stack and loader the test drives frame by frame.
class ShellTestEngine {
  public:
    static constexpr int64_t COUNTER_FREQUENCY = 1'000'000;
    static constexpr double FRAME_STEP = 1.0 / 60.0;

    explicit ShellTestEngine(const std::string& configText = windowedConfig(400),
                             const std::string& folder = LoaderFixture::folder())
        : programFolder(folder), graphics(configText) {
        platform::setCounterSource([this] { return counter(); }, COUNTER_FREQUENCY);
        platform::setMillisecondSource([this] { return static_cast<uint32_t>(seconds * 1000); });
        setProgramFolderForTests(utf8ToWide(programFolder));
        Ryx& engine = *graphics.engine;
        engine.bEnableDelayedLoad = true;
        engine.pTimeKeeper = std::make_unique<TimeKeeper>();
        engine.pEventDispatcher = std::make_unique<EventDispatcher>();
        engine.pRyxInput = std::make_unique<RyxInput>();
        engine.pRyxAudio = std::make_unique<RyxAudio>();
        engine.pLanguage = std::make_unique<Language>();
        static_cast<Language&>(*engine.pLanguage).setLanguage(0);
        global = new MyGlobal;
    }

    ~ShellTestEngine() {
        delete global;
        global = nullptr;
        Ryx& engine = *graphics.engine;
        engine.pRyxInput.reset();
        engine.pRyxAudio.reset();
        engine.pEventDispatcher.reset();
        setProgramFolderForTests(u"");
        platform::releaseAllKeyboardKeys();
        platform::setCounterSource(nullptr, 0);
        platform::setMillisecondSource(nullptr);
    }

    ShellTestEngine(const ShellTestEngine&) = delete;
    ShellTestEngine& operator=(const ShellTestEngine&) = delete;

    Ryx& engine() const { return *graphics.engine; }
    RyxInput& input() const { return *engine().pRyxInput; }
    ContextManager& stack() const { return *global->contextManager; }

    // Moves both clocks and the frame timer on by the step, then polls the input.
    void advance(double step = FRAME_STEP) {
        seconds += step;
        Ryx& ryx = engine();
        ++ryx.frameCounter;
        ryx.timer.prevTickStart = ryx.timer.tickStart;
        ryx.timer.tickStart += step;
        input().update();
    }

    // One ticking frame of the stack.
    void frame(double step = FRAME_STEP) {
        advance(step);
        stack().tickWrapper(0, step);
    }

    // Runs frames until the loader has run every step and the start-up screens are on the stack.
    void runLoader() {
        global->initPreLoader();
        for (int i = 0; i < 1000 && stack().topScreen() && !isLoaded(); ++i) {
            frame();
        }
    }

    bool isLoaded() const { return global->fontLarge != nullptr && global->titlePicture != nullptr; }

    // Holds a key down from the next frame on, or lets it go.
    void press(int code) { platform::injectKeyboardKey(static_cast<uint8_t>(code), true); }
    void release(int code) { platform::injectKeyboardKey(static_cast<uint8_t>(code), false); }

    // The physical clock a test may drive itself; frames move it too.
    std::function<double()> clockOverride;
    double seconds = 1.0;
    // The program folder with the archives, ending in "/".
    std::string programFolder;
    GraphicsTestEngine graphics;

  private:
    int64_t counter() const {
        const double now = clockOverride ? clockOverride() : seconds;
        return static_cast<int64_t>(now * COUNTER_FREQUENCY);
    }
};
