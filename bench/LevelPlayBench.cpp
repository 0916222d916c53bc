// The game's own levels played at 1280x800 on the real device (a window on the X server; Mesa's software
// renderer with LP_NUM_THREADS=1 unless the environment says otherwise): the process's CPU time per level
// frame (tick and render, ended with glFinish) and the fragments the frame shades (an occlusion query),
// then each layer drawn alone (a frame that only renders, the other layers skipped) for the cost of the
// sky (with its aurora and moon), the backdrop, the terrain, the actors, the snow and the HUD. Beside them
// in the same run, the reference: SDL2's OpenGL renderer drawing four window-sized textured quads per
// frame, one opaque and three alpha-blended (what a level would shade if its sky, its two backdrop
// layers and its ground each covered the window). A table of the levels and layers follows the runs.
// LEVEL_PLAY_BENCH_SMALL set in the environment plays the first level for a few frames (for CI).
#include "BenchSupport.h"
#include "app/ContextManager.h"
#include "app/HeadlessGame.h"
#include "app/MyGlobal.h"
#include "core/Ryx.h"
#include "level/ContextHud.h"
#include "level/ContextLevelManager.h"
#include "level/ContextSky.h"
#include "level/GameController.h"
#include "level/GameServer.h"
#include "level/MyRootObject.h"
#include "menus/SnowFall.h"
#include "render/RyxGraphics.h"
#include "support/TestSupport.h"
#include "util/StringUtils.h"
#include "world/Backdrop.h"
#include "world/EditorProxy.h"
#include "world/Terrain.h"
#include "world/TerrainDeco.h"

#include <ryx/platform/Direct3DDevice.h>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int WINDOW_WIDTH = 1280;
constexpr int WINDOW_HEIGHT = 800;
// Frames played before measuring: the level's opening is over and the camera has settled.
constexpr int WARM_UP_FRAMES = 64;
constexpr int REFERENCE_LAYERS = 4;
constexpr double FRAME_GOAL_MS = 16.7;

using GlGenQueriesCall = void (*)(int, unsigned*);
using GlQueryCall = void (*)(unsigned, unsigned);
using GlEndQueryCall = void (*)(unsigned);
using GlGetQueryCall = void (*)(unsigned, unsigned, unsigned*);
constexpr unsigned GL_SAMPLES_PASSED_TARGET = 0x8914;
constexpr unsigned GL_QUERY_RESULT_NAME = 0x8866;

bool isSmall() {
    return isSmallWorkload("LEVEL_PLAY_BENCH_SMALL");
}

double processSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The layers a level frame draws, each alone; NONE is the rest of the frame: its clear and present and
// what the screen stack draws beside the level.
enum Layer { NONE, SKY, BACKDROP, TERRAIN, ACTORS, SNOW, HUD, ALL, LAYER_COUNT };
constexpr std::array<const char*, LAYER_COUNT> LAYER_NAMES = {"rest",   "sky",  "backdrop", "terrain",
                                                              "actors", "snow", "hud",      "all"};

// Level objects are drawn by their proxies, in the proxies' order.
Layer layerOfGameObject(RyxBase* object) {
    if (auto* proxy = dynamic_cast<EditorProxy*>(object); proxy && proxy->getOwner()) {
        return layerOfGameObject(proxy->getOwner());
    }
    if (dynamic_cast<Backdrop*>(object)) {
        return BACKDROP;
    }
    if (dynamic_cast<SnowFall*>(object)) {
        return SNOW;
    }
    return dynamic_cast<Terrain*>(object) || dynamic_cast<TerrainDeco*>(object) ? TERRAIN : ACTORS;
}

// GL entry points of the current context, for finishing frames and counting fragments.
struct GlCalls {
    GlFinishCall finish = reinterpret_cast<GlFinishCall>(SDL_GL_GetProcAddress("glFinish"));
    GlGenQueriesCall genQueries = reinterpret_cast<GlGenQueriesCall>(SDL_GL_GetProcAddress("glGenQueries"));
    GlQueryCall beginQuery = reinterpret_cast<GlQueryCall>(SDL_GL_GetProcAddress("glBeginQuery"));
    GlEndQueryCall endQuery = reinterpret_cast<GlEndQueryCall>(SDL_GL_GetProcAddress("glEndQuery"));
    GlGetQueryCall getQuery = reinterpret_cast<GlGetQueryCall>(SDL_GL_GetProcAddress("glGetQueryObjectuiv"));
};

// The game over the build's archives on the real device at the bench's size, one level at a time.
class LevelPlayer {
  public:
    LevelPlayer() {
        HeadlessGame::Options options;
        options.programFolder = utf8ToWide(std::string(FROSTVALE_GAME_FOLDER) + "/");
        options.bRealDevice = true;
        options.windowWidth = WINDOW_WIDTH;
        options.windowHeight = WINDOW_HEIGHT;
        game = std::make_unique<HeadlessGame>(options);
        if (!game->runLoader(LEVEL_FRAME_STEP)) {
            reportFatalError(u"the game's content did not load");
        }
        game->game->profiles.addProfile(u"Bench");
        // Looked up once the device's window and context exist.
        gl = GlCalls{};
    }

    ~LevelPlayer() { end(); }
    LevelPlayer(const LevelPlayer&) = delete;
    LevelPlayer& operator=(const LevelPlayer&) = delete;

    // The level running and warmed up, with the player at it (its own backdrop); false when it did not load.
    bool play(int level) {
        if (runner && current == level) {
            return true;
        }
        end();
        ProfileManager& profiles = game->game->profiles;
        profiles.slots[static_cast<size_t>(profiles.currentProfile)].currentLevel = level;
        runner = new ContextLevelManager(formatString(u"./levels/a%d.lev", level));
        runner->bDeleteWhenFinished = true;
        game->stack().pushContext(runner);
        if (!runner->loadFailure.empty() || !controller()) {
            end();
            return false;
        }
        current = level;
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame) {
            game->frame(LEVEL_FRAME_STEP);
        }
        return true;
    }

    // The device's back buffer and the letterboxed viewport in it.
    std::string screenSize() const {
        const RyxGraphics& graphics = *(*game->engine)->pRyxGraphics;
        return std::to_string(graphics.backBufferWidth) + "x" + std::to_string(graphics.backBufferHeight) +
               " (viewport " + std::to_string(graphics.viewportWidth) + "x" +
               std::to_string(graphics.viewportHeight) + ")";
    }

    // One frame of the game (tick and render), finished.
    void frame() {
        game->frame(LEVEL_FRAME_STEP);
        gl.finish();
    }

    // One frame that only renders the layer, the others skipped; finished.
    void renderLayer(Layer layer) {
        const std::vector<std::pair<RyxBase*, bool>> skipped = skipAllBut(layer);
        Ryx& ryx = **game->engine;
        platform::Direct3DDevice& device = *ryx.pRyxGraphics->dxDevice;
        device.beginScene();
        ryx.pRyxGraphics->clear();
        game->stack().renderWrapper();
        device.endScene();
        ryx.pRyxGraphics->flip();
        gl.finish();
        for (const auto& [object, bSkip] : skipped) {
            object->bSkip = bSkip;
        }
    }

    // The fragments the call shades, counted by an occlusion query in the device's context (current
    // after any frame of the game).
    template <class Draw> double fragmentsOf(const Draw& draw) {
        frame();
        if (!gl.genQueries || !gl.beginQuery || !gl.endQuery || !gl.getQuery) {
            return 0;
        }
        if (query == 0) {
            gl.genQueries(1, &query);
        }
        gl.beginQuery(GL_SAMPLES_PASSED_TARGET, query);
        draw();
        gl.endQuery(GL_SAMPLES_PASSED_TARGET);
        unsigned samples = 0;
        gl.getQuery(query, GL_QUERY_RESULT_NAME, &samples);
        return samples;
    }

  private:
    GameController* controller() const {
        auto* root = runner && runner->server ? dynamic_cast<MyRootObject*>(runner->server->root) : nullptr;
        return root ? root->gameController : nullptr;
    }

    // Sets bSkip on every part of the level outside the layer; the previous flags to put back.
    std::vector<std::pair<RyxBase*, bool>> skipAllBut(Layer layer) const {
        std::vector<std::pair<RyxBase*, bool>> previous;
        const auto skip = [&previous, layer](RyxBase* object, Layer owner) {
            previous.emplace_back(object, object->bSkip);
            object->bSkip = object->bSkip || (layer != ALL && owner != layer);
        };
        GameController* level = controller();
        skip(level->contextBackground, SKY);
        skip(level->contextHUD, HUD);
        for (RyxBase** list : level->listsInLayerOrder()) {
            for (BasicLink* node = *list ? (*list)->firstChild : nullptr; node; node = node->next) {
                auto* object = static_cast<RyxBase*>(node);
                skip(object, layerOfGameObject(object));
            }
        }
        return previous;
    }

    void end() {
        if (!runner) {
            return;
        }
        runner->server->resultCode = 1;
        game->frame(LEVEL_FRAME_STEP);
        game->frame(LEVEL_FRAME_STEP);
        runner = nullptr;
        current = -1;
    }

    ScopedDataHome home;
    std::unique_ptr<HeadlessGame> game;
    ContextLevelManager* runner = nullptr;
    int current = -1;
    GlCalls gl;
    unsigned query = 0;
};

// SDL2's renderer pinned to OpenGL at the bench's size, drawing window-sized textured quads.
class ScreenLayersReference {
  public:
    ScreenLayersReference() {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        // The renderer's OpenGL backend needs a compatibility context, not the engine's core one.
        SDL_GL_ResetAttributes();
        window = SDL_CreateWindow("Screen layers", 0, 0, WINDOW_WIDTH, WINDOW_HEIGHT, SDL_WINDOW_OPENGL);
        renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        if (!renderer) {
            std::fprintf(stderr, "SDL opengl renderer: %s\n", SDL_GetError());
            std::exit(1);
        }
        opaque = makeTexture(SDL_BLENDMODE_NONE, 0xFFu);
        blended = makeTexture(SDL_BLENDMODE_BLEND, 0xA0u);
        finish = reinterpret_cast<GlFinishCall>(SDL_GL_GetProcAddress("glFinish"));
    }

    ~ScreenLayersReference() {
        SDL_DestroyTexture(blended);
        SDL_DestroyTexture(opaque);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }

    ScreenLayersReference(const ScreenLayersReference&) = delete;
    ScreenLayersReference& operator=(const ScreenLayersReference&) = delete;

    void frame() {
        SDL_RenderCopy(renderer, opaque, nullptr, nullptr);
        for (int layer = 1; layer < REFERENCE_LAYERS; ++layer) {
            SDL_RenderCopy(renderer, blended, nullptr, nullptr);
        }
        SDL_RenderPresent(renderer);
        finish();
    }

  private:
    // A 1024x512 gradient picture of the given alpha, magnified to the window with bilinear filtering.
    SDL_Texture* makeTexture(SDL_BlendMode mode, uint32_t alpha) {
        constexpr int width = 1024;
        constexpr int height = 512;
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                pixels[static_cast<size_t>(y * width + x)] =
                    alpha << 24 | static_cast<uint32_t>(x / 4) << 16 | static_cast<uint32_t>(y / 2) << 8 | 0x60u;
            }
        }
        SDL_Texture* texture =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
        SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
        SDL_SetTextureBlendMode(texture, mode);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        return texture;
    }

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* opaque = nullptr;
    SDL_Texture* blended = nullptr;
    GlFinishCall finish = nullptr;
};

LevelPlayer& player() {
    static LevelPlayer instance;
    return instance;
}

ScreenLayersReference& reference() {
    static ScreenLayersReference instance;
    return instance;
}

// The process's CPU seconds of each call, the benchmark's manual time.
template <class Call> void timeEach(benchmark::State& state, const Call& call) {
    for (auto _ : state) {
        const double start = processSeconds();
        call();
        state.SetIterationTime(processSeconds() - start);
    }
}

void BM_LevelPlay(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    if (!player().play(level)) {
        state.SkipWithError("the level did not load");
        return;
    }
    timeEach(state, [] { player().frame(); });
    state.counters["fragments"] = player().fragmentsOf([] { player().frame(); });
}

void BM_LevelLayer(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const auto layer = static_cast<Layer>(state.range(1));
    if (!player().play(level)) {
        state.SkipWithError("the level did not load");
        return;
    }
    timeEach(state, [layer] { player().renderLayer(layer); });
    state.counters["fragments"] = player().fragmentsOf([layer] { player().renderLayer(layer); });
    state.SetLabel(LAYER_NAMES[static_cast<size_t>(layer)]);
}

void BM_ScreenLayersReference(benchmark::State& state) {
    reference().frame();
    timeEach(state, [] { reference().frame(); });
    state.counters["fragments"] = static_cast<double>(REFERENCE_LAYERS) * WINDOW_WIDTH * WINDOW_HEIGHT;
}

int levelCount() {
    return isSmall() ? 1 : LEVEL_COUNT;
}

void registerBenchmarks() {
    const int frames = isSmall() ? 2 : 30;
    const int layerFrames = isSmall() ? 1 : 10;
    benchmark::RegisterBenchmark("BM_ScreenLayersReference", BM_ScreenLayersReference)
        ->UseManualTime()
        ->Iterations(frames)
        ->Unit(benchmark::kMillisecond);
    for (int level = 0; level < levelCount(); ++level) {
        benchmark::RegisterBenchmark("BM_LevelPlay", BM_LevelPlay)
            ->Arg(level)
            ->UseManualTime()
            ->Iterations(frames)
            ->Unit(benchmark::kMillisecond);
        for (int layer = NONE; layer < LAYER_COUNT; ++layer) {
            benchmark::RegisterBenchmark("BM_LevelLayer", BM_LevelLayer)
                ->Args({level, layer})
                ->UseManualTime()
                ->Iterations(layerFrames)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

// Keeps each run's CPU milliseconds and fragments by benchmark and arguments for the table.
class LevelPlayReporter : public benchmark::ConsoleReporter {
  public:
    struct Figure {
        double ms = 0;
        double fragments = 0;
    };

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            if (run.error_occurred || run.run_type != Run::RT_Iteration) {
                continue;
            }
            const auto counted = run.counters.find("fragments");
            figures[run.run_name.function_name + "/" + run.run_name.args] = {
                run.GetAdjustedRealTime(), counted != run.counters.end() ? counted->second.value : 0};
        }
    }

    Figure figureOf(const std::string& key) const {
        const auto found = figures.find(key);
        return found == figures.end() ? Figure{} : found->second;
    }

    std::map<std::string, Figure> figures;
};

void printTable(const LevelPlayReporter& reporter) {
    const double screen = static_cast<double>(WINDOW_WIDTH) * WINDOW_HEIGHT;
    const LevelPlayReporter::Figure ref = reporter.figureOf("BM_ScreenLayersReference/");
    std::printf("\nCPU ms per frame, back buffer %s, LP_NUM_THREADS=%s; fragments in windows of %dx%d\n",
                player().screenSize().c_str(), std::getenv("LP_NUM_THREADS"), WINDOW_WIDTH, WINDOW_HEIGHT);
    std::printf("reference: %d window-sized quads %.2f ms (%.2f windows)\n", REFERENCE_LAYERS, ref.ms,
                ref.fragments / screen);
    std::printf("level  frame ms  windows  /ref |");
    for (int layer = NONE; layer < LAYER_COUNT; ++layer) {
        std::printf(" %8s", LAYER_NAMES[static_cast<size_t>(layer)]);
    }
    std::printf("   (layer alone: ms / windows)\n");
    double slowest = 0;
    for (int level = 0; level < levelCount(); ++level) {
        const LevelPlayReporter::Figure play = reporter.figureOf("BM_LevelPlay/" + std::to_string(level));
        slowest = std::max(slowest, play.ms);
        std::printf("a%-4d %9.2f %8.2f %5.2f |", level, play.ms, play.fragments / screen,
                    ref.ms > 0 ? play.ms / ref.ms : 0.0);
        for (int layer = NONE; layer < LAYER_COUNT; ++layer) {
            std::printf(" %8.2f",
                        reporter.figureOf("BM_LevelLayer/" + std::to_string(level) + "/" + std::to_string(layer)).ms);
        }
        std::printf("\n%30s |", "");
        for (int layer = NONE; layer < LAYER_COUNT; ++layer) {
            std::printf(" %8.2f", reporter.figureOf("BM_LevelLayer/" + std::to_string(level) + "/" +
                                                    std::to_string(layer))
                                          .fragments /
                                      screen);
        }
        std::printf("\n");
    }
    std::printf("goal: every level frame within %.1f ms of CPU (slowest %.2f ms)\n", FRAME_GOAL_MS, slowest);
}

} // namespace

int main(int argc, char** argv) {
    // The offscreen driver's desktop is smaller than the bench's window, which then shrinks to fit: run
    // under an X server with a larger screen (xvfb-run -s "-screen 0 1600x1000x24").
    if (std::getenv("DISPLAY") == nullptr) {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
    }
    setenv("LP_NUM_THREADS", "1", 0);
    benchmark::Initialize(&argc, argv);
    // The game's window first: the reference's renderer asks for another kind of OpenGL context.
    player();
    registerBenchmarks();
    LevelPlayReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    printTable(reporter);
    return 0;
}
