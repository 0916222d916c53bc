// Sprite drawing through the engine's device beside SDL2's 2D renderer on its OpenGL backend with
// batching: both draw the same textured, alpha-blended 64x64 sprites of one texture and one colour
// into an 800x480 frame, one draw call per sprite as the engine issues them, and end each frame with
// glFinish. Frames per second of both and their ratio are printed.
// FROSTVALE_BENCH_SMOKE set in the environment draws a few sprites for a few frames (for CI).
// LP_NUM_THREADS (Mesa's software rasteriser threads) is 1 unless the environment sets it.
#include "OffscreenEngine.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "render/Camera.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"

#include <ryx/platform/D3DXMath.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAME_WIDTH = 800;
constexpr int FRAME_HEIGHT = 480;
constexpr int SPRITE_SIZE = 64;
constexpr uint32_t SPRITE_TINT = 0xFFFFC080; // one colour for every sprite
constexpr int FULL_SPRITE_COUNT = 2000;
constexpr int SMOKE_SPRITE_COUNT = 20;
constexpr int SMOKE_FRAMES = 3;

bool isSmokeRun() {
    return std::getenv("FROSTVALE_BENCH_SMOKE") != nullptr;
}
// FROSTVALE_BENCH_SPRITES sets another number of sprites.
int spriteCount() {
    const char* chosen = std::getenv("FROSTVALE_BENCH_SPRITES");
    if (chosen != nullptr && std::atoi(chosen) >= 0) {
        return std::atoi(chosen);
    }
    return isSmokeRun() ? SMOKE_SPRITE_COUNT : FULL_SPRITE_COUNT;
}

using GlFinish = void (*)();
GlFinish glFinishFunction = nullptr;

// A soft disc: opaque in the middle, fading out to transparent corners, so that blending matters.
uint32_t spriteTexel(int x, int y) {
    const double dx = x + 0.5 - SPRITE_SIZE / 2.0;
    const double dy = y + 0.5 - SPRITE_SIZE / 2.0;
    const double distance = std::sqrt(dx * dx + dy * dy) / (SPRITE_SIZE / 2.0);
    const auto alpha = static_cast<uint32_t>(255.0 * std::fmax(0.0, std::fmin(1.0, 1.5 - distance)));
    const auto red = static_cast<uint32_t>(4 * x);
    const auto green = static_cast<uint32_t>(4 * y);
    return alpha << 24 | red << 16 | green << 8 | 0xC0;
}

struct SpritePosition {
    int x; // top-left pixel, y downward
    int y;
};

// The same scattered positions for both sides (a fixed linear congruential sequence).
std::vector<SpritePosition> spritePositions() {
    std::vector<SpritePosition> positions;
    uint32_t state = 12345;
    const auto next = [&state](int range) {
        state = state * 1664525u + 1013904223u;
        return static_cast<int>((state >> 8) % static_cast<uint32_t>(range));
    };
    for (int i = 0; i < spriteCount(); ++i) {
        positions.push_back({next(FRAME_WIDTH - SPRITE_SIZE), next(FRAME_HEIGHT - SPRITE_SIZE)});
    }
    return positions;
}

// The engine on an offscreen window: one texture, one quad, drawn once per sprite at its own world
// transform, as renderables draw their skins.
class EngineSide {
  public:
    EngineSide() {
        texture = std::make_unique<Texture>(SPRITE_SIZE, SPRITE_SIZE, 0);
        fillTexture();
        quad = std::make_unique<VertexBuffer>(4);
        const float size = SPRITE_SIZE;
        quad->vertexData[0] = {0, 0, 0, SPRITE_TINT, 0, 0};
        quad->vertexData[1] = {size, 0, 0, SPRITE_TINT, 1, 0};
        quad->vertexData[2] = {0, -size, 0, SPRITE_TINT, 0, 1};
        quad->vertexData[3] = {size, -size, 0, SPRITE_TINT, 1, 1};
        quad->upload();
        camera = std::make_unique<Camera>();
        camera->bPixelSnap = true;
        camera->tick(0, 0);
    }

    ~EngineSide() {
        quad.reset();
        texture.reset();
        camera.reset();
    }

    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    void drawFrame(const std::vector<SpritePosition>& positions) {
        platform::Direct3DDevice& device = *engine->pRyxGraphics->dxDevice;
        device.beginScene();
        engine->pRyxGraphics->clear();
        camera->render();
        D3DXMATRIX world;
        for (const SpritePosition& p : positions) {
            D3DXMatrixTranslation(&world, static_cast<float>(p.x - FRAME_WIDTH / 2),
                                  static_cast<float>(FRAME_HEIGHT / 2 - p.y), 0.0f);
            device.setTransform(D3DTS_WORLD, world);
            quad->draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
        }
        device.endScene();
        engine->pRyxGraphics->flip();
        glFinishFunction();
    }

    uint32_t drawCalls() const { return engine->pRyxGraphics->dxDevice->getDrawCallCount(); }

  private:
    void fillTexture() {
        texture->ensureLoaded();
        D3DLOCKED_RECT locked;
        texture->dxTexture->lockRect(0, locked, nullptr, 0);
        for (int y = 0; y < SPRITE_SIZE; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < SPRITE_SIZE; ++x) {
                row[x] = spriteTexel(x, y);
            }
        }
        texture->dxTexture->unlockRect(0);
    }

    OffscreenEngine engine{"Frostvale sprites", FRAME_WIDTH, FRAME_HEIGHT};
    std::unique_ptr<Texture> texture;
    std::unique_ptr<VertexBuffer> quad;
    std::unique_ptr<Camera> camera;
};

// SDL2's renderer pinned to OpenGL with batching, drawing the same sprites.
class SdlSide {
  public:
    SdlSide() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
            std::exit(1);
        }
        // The renderer's OpenGL backend needs a compatibility context, not the engine's core one.
        SDL_GL_ResetAttributes();
        window = SDL_CreateWindow("SDL sprites", 0, 0, FRAME_WIDTH, FRAME_HEIGHT, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_RendererInfo info{};
        if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::strcmp(info.name, "opengl") != 0) {
            std::fprintf(stderr, "SDL opengl renderer: %s\n", SDL_GetError());
            std::exit(1);
        }
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, SPRITE_SIZE,
                                    SPRITE_SIZE);
        std::vector<uint32_t> pixels(SPRITE_SIZE * SPRITE_SIZE);
        for (int y = 0; y < SPRITE_SIZE; ++y) {
            for (int x = 0; x < SPRITE_SIZE; ++x) {
                pixels[y * SPRITE_SIZE + x] = spriteTexel(x, y);
            }
        }
        SDL_UpdateTexture(texture, nullptr, pixels.data(), SPRITE_SIZE * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
        SDL_SetTextureColorMod(texture, (SPRITE_TINT >> 16) & 0xFF, (SPRITE_TINT >> 8) & 0xFF,
                               SPRITE_TINT & 0xFF);
        SDL_SetTextureAlphaMod(texture, SPRITE_TINT >> 24);
    }

    ~SdlSide() {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    SdlSide(const SdlSide&) = delete;
    SdlSide& operator=(const SdlSide&) = delete;

    void drawFrame(const std::vector<SpritePosition>& positions) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const SpritePosition& p : positions) {
            const SDL_Rect target{p.x, p.y, SPRITE_SIZE, SPRITE_SIZE};
            SDL_RenderCopy(renderer, texture, nullptr, &target);
        }
        SDL_RenderPresent(renderer);
        glFinishFunction();
    }

  private:
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

struct Figures {
    double engineFps = 0;
    double sdlFps = 0;
    double engineDrawCallsPerFrame = 0;
};
Figures figures;
std::unique_ptr<EngineSide> engineSide;
std::unique_ptr<SdlSide> sdlSide;
std::vector<SpritePosition> positions;

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

// The seconds one frame of a side takes.
template <class Side> double timeFrame(Side& side) {
    const double start = now();
    side.drawFrame(positions);
    return now() - start;
}

// Each iteration draws one frame on each side, so that a busy machine slows both alike.
void BM_EngineBesideSdlRenderer(benchmark::State& state) {
    timeFrame(*engineSide);
    timeFrame(*sdlSide);
    const uint32_t callsBefore = engineSide->drawCalls();
    double engineSeconds = 0;
    double sdlSeconds = 0;
    for (auto _ : state) {
        engineSeconds += timeFrame(*engineSide);
        sdlSeconds += timeFrame(*sdlSide);
    }
    const auto frames = static_cast<double>(state.iterations());
    figures.engineFps = frames / engineSeconds;
    figures.sdlFps = frames / sdlSeconds;
    figures.engineDrawCallsPerFrame = static_cast<double>(engineSide->drawCalls() - callsBefore) / frames;
    state.counters["engine_fps"] = figures.engineFps;
    state.counters["sdl_fps"] = figures.sdlFps;
    state.counters["ratio"] = figures.engineFps / figures.sdlFps;
}

void registerBenchmark() {
    auto* bench = benchmark::RegisterBenchmark("BM_EngineBesideSdlRenderer", BM_EngineBesideSdlRenderer);
    bench->UseRealTime()->Unit(benchmark::kMillisecond);
    if (isSmokeRun()) {
        bench->Iterations(SMOKE_FRAMES);
    } else {
        bench->MinTime(6.0);
    }
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    benchmark::Initialize(&argc, argv);
    positions = spritePositions();
    engineSide = std::make_unique<EngineSide>();
    sdlSide = std::make_unique<SdlSide>();
    glFinishFunction = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (!glFinishFunction) {
        std::fprintf(stderr, "glFinish: %s\n", SDL_GetError());
        return 1;
    }
    registerBenchmark();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sdlSide.reset();
    engineSide.reset();
    std::printf("%d textured, alpha-blended %dx%d sprites per %dx%d frame, LP_NUM_THREADS=%s:\n",
                spriteCount(), SPRITE_SIZE, SPRITE_SIZE, FRAME_WIDTH, FRAME_HEIGHT,
                std::getenv("LP_NUM_THREADS"));
    std::printf("  engine device:            %9.2f frames/s (%.1f GL draw calls per frame)\n",
                figures.engineFps, figures.engineDrawCallsPerFrame);
    std::printf("  SDL2 renderer (opengl):   %9.2f frames/s\n", figures.sdlFps);
    std::printf("  ratio engine / SDL2:      %9.3f (goal: at least 0.95)\n",
                figures.sdlFps > 0 ? figures.engineFps / figures.sdlFps : 0.0);
    return 0;
}
