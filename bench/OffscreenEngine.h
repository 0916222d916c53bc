#pragma once
#include "core/HeadlessRyx.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "render/RyxGraphics.h"

#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// A headless engine drawing through the real device into a window of its own: an 800x480 view with
// point filtering and no simulated texture limit, as the drawing benchmarks measure it.
class OffscreenEngine {
  public:
    OffscreenEngine(const char* title, int width, int height) {
        const std::string config = "[RyxGraphics]\nbFullScreen=No\nvideoModeWidth=800\nvideoModeHeight=480\n"
                                   "bSimulate256x256TextureHW=No\nbBilinearFilter=No\n";
        ByteBuffer text;
        text.append(config.data(), static_cast<int32_t>(config.size()));
        engine->pConfig = std::make_unique<MemoryIniFile>(text);
        engine->hq2x = 1;
        window = platform::Window::create(title, 0, 0, width, height);
        if (!window) {
            std::fprintf(stderr, "window: %s\n", SDL_GetError());
            std::exit(1);
        }
        engine->hWindowHandle = window.get();
        engine->pRyxGraphics = std::make_unique<RyxGraphics>();
    }

    ~OffscreenEngine() {
        engine->pRyxGraphics.reset();
        engine->pConfig.reset();
        engine->hWindowHandle = nullptr;
    }

    OffscreenEngine(const OffscreenEngine&) = delete;
    OffscreenEngine& operator=(const OffscreenEngine&) = delete;

    Ryx* operator->() const { return engine.operator->(); }

  private:
    HeadlessRyx engine;
    std::unique_ptr<platform::Window> window;
};
