#pragma once
#include "core/HeadlessRyx.h"

#include <cstdint>
#include <memory>
#include <string>

class ContextManager;
class MyGlobal;
class RyxInput;

namespace platform {
class Window;
}

// The game on the headless platform, for tools, harnesses and benchmarks: an engine with the null
// device, the silent audio device and the keyboard alone, the game's texts and its application object
// on the user data folder the caller chose (XDG_DATA_HOME), and injected clocks that each frame moves on
// by exactly its step, so a run repeats bit for bit. The engine's real frame runs, without waiting.
class HeadlessGame {
  public:
    static constexpr int64_t COUNTER_FREQUENCY = 1 << 20;

    struct Options {
        // The folder of the game's archives, ending in "/".
        std::u16string programFolder;
        // The log file; none when empty.
        std::u16string logPath;
        uint32_t randomSeed = 1;
        // Draws through the real graphics device into a hidden window instead of the null device (the
        // video driver the environment names: SDL_VIDEODRIVER=offscreen needs no display); input and
        // audio stay headless.
        bool bRealDevice = false;
        // The real device's window and video mode: the 800 by 480 view unless set.
        int32_t windowWidth = 800;
        int32_t windowHeight = 480;
    };

    explicit HeadlessGame(const Options& options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Runs the loader frame by frame until the start-up screens are on the stack; false when it stops
    // before (a missing archive ends the program fatally before that).
    bool runLoader(double step);
    // One engine frame over the screen stack, the clocks moved on by exactly the step first.
    void frame(double step);

    RyxInput& input() const;
    ContextManager& stack() const;

    // Whether a window for the real device can be made here (a display, or the offscreen driver); a
    // game asking for the real device without one ends with a fatal error.
    static bool canOpenRealDevice();

    // The clocks' seconds.
    double seconds = 1.0;
    std::unique_ptr<HeadlessRyx> engine;
    MyGlobal* game = nullptr;

  private:
    void startServices(const Options& options);
    void startGraphics(const Options& options);

    // The real device's window, outliving the graphics.
    std::unique_ptr<platform::Window> window;
};
