// Text drawing: 1,000 labels of 20 to 40 characters laid out and drawn per 800x480 frame by the bitmap
// font from its cache (one quad per cache row) and glyph by glyph, beside FreeType rasterising the same
// strings into a bitmap every frame (the naive alternative), which then reaches the screen as one
// texture upload and one quad through the same device. Every frame of every side is cleared, presented
// and finished with glFinish. Frames per second of each and the ratio of the cache path to FreeType are
// printed, and beside them the main thread's processor time per frame (the rasteriser's own threads
// left out): the work of each side itself.
// FROSTVALE_BENCH_SMOKE set in the environment draws a few labels for a few frames (for CI).
// LP_NUM_THREADS (Mesa's software rasteriser threads) is 1 unless the environment sets it.
#include "OffscreenEngine.h"
#include "image/MemoryImageFile.h"
#include "io/ByteBuffer.h"
#include "io/MemoryIniFile.h"
#include "render/Camera.h"
#include "render/Quad.h"
#include "render/RyxGraphics.h"
#include "render/Texture.h"
#include "render/VertexBuffer.h"
#include "text/FontQuad.h"
#include "text/TextFlags.h"

#include <ryx/platform/D3DXMath.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int FRAME_WIDTH = 800;
constexpr int FRAME_HEIGHT = 480;
constexpr int GLYPH_HEIGHT = 16;
constexpr int PAGE_WIDTH = 256;
constexpr int FULL_LABEL_COUNT = 1000;
constexpr int SMOKE_LABEL_COUNT = 20;
constexpr int SMOKE_FRAMES = 3;
constexpr const char* FACE_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool isSmokeRun() {
    return std::getenv("FROSTVALE_BENCH_SMOKE") != nullptr;
}

struct Label {
    float x;
    float y;
    std::u16string text;
};

// The same labels for every side: words from a fixed list up to 20 to 40 characters, scattered.
std::vector<Label> makeLabels() {
    static const char* const WORDS[] = {"Santa", "carries", "presents", "to",    "house", "number",
                                        "seven", "over",    "frozen",   "lakes", "and",   "snowy",
                                        "hills", "score:",  "12500",    "bonus!"};
    std::vector<Label> labels;
    uint32_t state = 2024;
    const auto next = [&state](uint32_t range) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % range;
    };
    const int count = isSmokeRun() ? SMOKE_LABEL_COUNT : FULL_LABEL_COUNT;
    for (int i = 0; i < count; ++i) {
        const size_t length = 20 + next(21);
        std::string text;
        while (text.size() < length) {
            text += WORDS[next(16)];
            text += ' ';
        }
        text.resize(length);
        labels.push_back({static_cast<float>(next(FRAME_WIDTH) - FRAME_WIDTH / 2),
                          static_cast<float>(next(FRAME_HEIGHT) - FRAME_HEIGHT / 2),
                          std::u16string(text.begin(), text.end())});
    }
    return labels;
}

using GlFinish = void (*)();
GlFinish glFinishFunction = nullptr;

// The engine on an offscreen window with a bitmap font whose 8-bit page holds 5 to 9 pixel wide glyphs.
class EngineSide {
  public:
    EngineSide() {
        makePage();
        font = std::make_unique<FontQuad>();
        font->letterSpacing = 1;
        font->addSourceTexture(page.get(), 0, false);
        font->createFontCache();
        camera = std::make_unique<Camera>();
        camera->tick(0, 0);
        frameTexture = std::make_unique<Texture>(FRAME_WIDTH, FRAME_HEIGHT, 0);
        frameQuad = std::make_unique<VertexBuffer>(4);
        const auto u = static_cast<float>(FRAME_WIDTH) / static_cast<float>(frameTexture->realWidth);
        const auto v = static_cast<float>(FRAME_HEIGHT) / static_cast<float>(frameTexture->realHeight);
        frameQuad->vertexData[0] = {0, 0, 0, 0xFFFFFFFF, 0, 0};
        frameQuad->vertexData[1] = {FRAME_WIDTH, 0, 0, 0xFFFFFFFF, u, 0};
        frameQuad->vertexData[2] = {0, -FRAME_HEIGHT, 0, 0xFFFFFFFF, 0, v};
        frameQuad->vertexData[3] = {FRAME_WIDTH, -FRAME_HEIGHT, 0, 0xFFFFFFFF, u, v};
        frameQuad->upload();
    }

    ~EngineSide() {
        font.reset();
        page.reset();
        frameQuad.reset();
        frameTexture.reset();
        camera.reset();
    }

    EngineSide(const EngineSide&) = delete;
    EngineSide& operator=(const EngineSide&) = delete;

    // One game frame: the cache keeps the rows of texts drawn in each of them.
    void nextFrame() { ++engine->frameCounter; }

    void drawFrame(const std::vector<Label>& labels, int flags) {
        platform::Direct3DDevice& device = *engine->pRyxGraphics->dxDevice;
        device.beginScene();
        engine->pRyxGraphics->clear();
        camera->render();
        for (const Label& label : labels) {
            font->drawText(label.x, label.y, 0, 0xFFFFFFFF, flags, label.text);
        }
        device.endScene();
        engine->pRyxGraphics->flip();
        glFinishFunction();
    }

    // A whole frame's image as one texture upload and one quad.
    void drawImageFrame(MemoryImageFile& image) {
        platform::Direct3DDevice& device = *engine->pRyxGraphics->dxDevice;
        device.beginScene();
        engine->pRyxGraphics->clear();
        camera->render();
        frameTexture->copyImageData(&image, nullptr, nullptr);
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, -FRAME_WIDTH / 2.0f, FRAME_HEIGHT / 2.0f, 0.0f);
        device.setTransform(D3DTS_WORLD, world);
        frameQuad->draw(frameTexture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
        device.endScene();
        engine->pRyxGraphics->flip();
        glFinishFunction();
    }

  private:
    // Glyph s is 5 + s % 5 pixels wide, a filled box with a hole, in rows of the page.
    void makePage() {
        std::vector<PixelRect> cells;
        int left = 0;
        int top = 0;
        for (int s = 0; s < 256; ++s) {
            const int width = 5 + s % 5;
            if (left + width > PAGE_WIDTH) {
                left = 0;
                top += GLYPH_HEIGHT;
            }
            cells.push_back({left, top, top + GLYPH_HEIGHT, left + width});
            left += width;
        }
        MemoryImageFile image(PAGE_WIDTH, top + GLYPH_HEIGHT);
        for (const PixelRect& cell : cells) {
            for (int y = cell.top + 3; y < cell.bottom - 2; ++y) {
                for (int x = cell.left; x < cell.right - 1; ++x) {
                    image.pixel(x, y) = (x + y) % 4 == 0 ? 0 : 0xFFFFFFFFu;
                }
            }
        }
        page = std::make_unique<Texture>(&image);
        for (Skin* skin : page->skins) {
            delete skin;
        }
        page->skins.clear();
        for (const PixelRect& cell : cells) {
            auto* quad = new Quad;
            quad->pTexture = page.get();
            quad->setSourceRect(cell.left, cell.top, cell.bottom, cell.right);
            page->skins.push_back(quad);
        }
    }

    OffscreenEngine engine{"Frostvale text", FRAME_WIDTH, FRAME_HEIGHT};
    std::unique_ptr<Texture> page;
    std::unique_ptr<FontQuad> font;
    std::unique_ptr<Camera> camera;
    std::unique_ptr<Texture> frameTexture;
    std::unique_ptr<VertexBuffer> frameQuad;
};

// FreeType rendering every character of every label into a frame image, glyph by glyph, each frame,
// the coverage as alpha of white; the engine's device shows the image.
class FreeTypeSide {
  public:
    explicit FreeTypeSide(EngineSide& screen) : screen(screen), frame(FRAME_WIDTH, FRAME_HEIGHT) {
        if (FT_Init_FreeType(&library) != 0 || FT_New_Face(library, FACE_FILE, 0, &face) != 0 ||
            FT_Set_Pixel_Sizes(face, 0, GLYPH_HEIGHT) != 0) {
            std::fprintf(stderr, "FreeType could not open %s\n", FACE_FILE);
            std::exit(1);
        }
    }

    ~FreeTypeSide() {
        FT_Done_Face(face);
        FT_Done_FreeType(library);
    }

    FreeTypeSide(const FreeTypeSide&) = delete;
    FreeTypeSide& operator=(const FreeTypeSide&) = delete;

    void drawFrame(const std::vector<Label>& labels) {
        frame.clear(nullptr, true);
        for (const Label& label : labels) {
            int penX = static_cast<int>(label.x) + FRAME_WIDTH / 2;
            const int baseline = FRAME_HEIGHT / 2 - static_cast<int>(label.y) + GLYPH_HEIGHT;
            for (const char16_t c : label.text) {
                if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0) {
                    continue;
                }
                const FT_GlyphSlot glyph = face->glyph;
                blit(glyph->bitmap, penX + glyph->bitmap_left, baseline - glyph->bitmap_top);
                penX += static_cast<int>(glyph->advance.x >> 6);
            }
        }
        screen.drawImageFrame(frame);
    }

  private:
    void blit(const FT_Bitmap& bitmap, int left, int top) {
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            const int y = top + static_cast<int>(row);
            if (y < 0 || y >= FRAME_HEIGHT) {
                continue;
            }
            for (unsigned column = 0; column < bitmap.width; ++column) {
                const int x = left + static_cast<int>(column);
                if (x >= 0 && x < FRAME_WIDTH) {
                    const uint32_t coverage =
                        bitmap.buffer[row * static_cast<unsigned>(bitmap.pitch) + column];
                    UColor& target = frame.pixel(x, y);
                    target = std::max(target, coverage << 24 | 0x00FFFFFFu);
                }
            }
        }
    }

    EngineSide& screen;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    MemoryImageFile frame;
};

struct Figures {
    double cacheFps = 0;
    double glyphFps = 0;
    double freeTypeFps = 0;
    // Milliseconds of the main thread's processor time per frame.
    double cacheCpu = 0;
    double glyphCpu = 0;
    double freeTypeCpu = 0;
};
Figures figures;
std::unique_ptr<EngineSide> engineSide;
std::unique_ptr<FreeTypeSide> freeTypeSide;
std::vector<Label> labels;

double now() {
    return static_cast<double>(SDL_GetPerformanceCounter()) /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

double threadCpuSeconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) * 1e-9;
}

// Wall seconds and main-thread processor seconds of one frame.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

template <class Draw> void timed(Draw draw, Timing& total) {
    const double start = now();
    const double cpuStart = threadCpuSeconds();
    draw();
    total.cpu += threadCpuSeconds() - cpuStart;
    total.wall += now() - start;
}

// Each iteration draws one frame of each side, so that a busy machine slows all alike.
void BM_TextBesideFreeType(benchmark::State& state) {
    const auto cacheFrame = [] { engineSide->drawFrame(labels, 0); };
    const auto glyphFrame = [] { engineSide->drawFrame(labels, TextFlags::NO_FONT_CACHE); };
    const auto freeTypeFrame = [] { freeTypeSide->drawFrame(labels); };
    cacheFrame();
    Timing cache;
    Timing glyph;
    Timing freeType;
    for (auto _ : state) {
        engineSide->nextFrame();
        timed(cacheFrame, cache);
        timed(glyphFrame, glyph);
        timed(freeTypeFrame, freeType);
    }
    const auto frames = static_cast<double>(state.iterations());
    const auto milliseconds = [frames](const Timing& t) { return 1000.0 * t.cpu / frames; };
    figures = {frames / cache.wall, frames / glyph.wall, frames / freeType.wall,
               milliseconds(cache), milliseconds(glyph), milliseconds(freeType)};
    state.counters["cache_fps"] = figures.cacheFps;
    state.counters["glyph_fps"] = figures.glyphFps;
    state.counters["freetype_fps"] = figures.freeTypeFps;
    state.counters["ratio"] = figures.cacheFps / figures.freeTypeFps;
}

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "1", 0);
    benchmark::Initialize(&argc, argv);
    labels = makeLabels();
    engineSide = std::make_unique<EngineSide>();
    freeTypeSide = std::make_unique<FreeTypeSide>(*engineSide);
    glFinishFunction = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
    if (!glFinishFunction) {
        std::fprintf(stderr, "glFinish: %s\n", SDL_GetError());
        return 1;
    }
    auto* bench = benchmark::RegisterBenchmark("BM_TextBesideFreeType", BM_TextBesideFreeType);
    bench->UseRealTime()->Unit(benchmark::kMillisecond);
    if (isSmokeRun()) {
        bench->Iterations(SMOKE_FRAMES);
    } else {
        bench->MinTime(6.0);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    freeTypeSide.reset();
    engineSide.reset();
    std::printf("%zu labels of 20 to 40 characters per %dx%d frame, LP_NUM_THREADS=%s:\n", labels.size(),
                FRAME_WIDTH, FRAME_HEIGHT, std::getenv("LP_NUM_THREADS"));
    std::printf("  bitmap font, cache path:  %9.2f frames/s (main thread %.2f ms per frame)\n",
                figures.cacheFps, figures.cacheCpu);
    std::printf("  bitmap font, glyph path:  %9.2f frames/s (main thread %.2f ms per frame)\n",
                figures.glyphFps, figures.glyphCpu);
    std::printf("  FreeType rasterising:     %9.2f frames/s (main thread %.2f ms per frame)\n",
                figures.freeTypeFps, figures.freeTypeCpu);
    std::printf("  ratio cache / FreeType:   %9.3f (goal: at least 3); main thread time %.3f\n",
                figures.freeTypeFps > 0 ? figures.cacheFps / figures.freeTypeFps : 0.0,
                figures.cacheCpu > 0 ? figures.freeTypeCpu / figures.cacheCpu : 0.0);
    return 0;
}
