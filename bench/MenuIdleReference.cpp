// The menu-idle benchmark's reference: an SDL2 renderer program that draws, per frame, what the idle
// main menu draws in kind: a full-window picture, 128 small alpha-blended sprites and six button
// frames of nine pieces each, at a given rate, paced by sleeping to each frame's deadline. It says
// "ready" after its first frame and runs until it is ended (SIGTERM), then prints "frames N" and
// "seconds S" counted from the first frame.
// Arguments: [frames per second (100)] [width (800)] [height (480)].
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Builds its three textures once in code, so no image files are needed, then reuses them in an
// endless loop in main. Pixel functions are handed to makeTexture, which evaluates them over the
// whole image and uploads the result. Each pass of the loop handles events, draws back to front
// (picture, flakes, button frames), presents, and sleeps off what is left of the period. The
// counts are printed only on the quit event, so a run ended any other way reports nothing.
constexpr int SPRITE_COUNT = 128;
constexpr int SPRITE_SIZE = 16;
constexpr int BUTTON_COUNT = 6;
constexpr int BUTTON_WIDTH = 256;
constexpr int BUTTON_HEIGHT = 50;
constexpr int BUTTON_BORDER = 16;
constexpr int BUTTON_ROW = 50;

// Calls pixel once per texel with its position and the image size, and packs the results row by
// row as ARGB. The pitch is width * 4 because each texel takes four bytes. Blending is set on
// every texture, and the alpha from the pixel function decides its effect.
SDL_Texture* makeTexture(SDL_Renderer* renderer, int width, int height,
                         uint32_t (*pixel)(int, int, int, int)) {
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>(y * width + x)] = pixel(x, y, width, height);
        }
    }
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

// A sky gradient for the picture.
uint32_t picturePixel(int x, int y, int width, int height) {
    // Multiplying before dividing keeps the integer gradient smooth: at height 512, blue runs from
    // 128 in row 0 to 128 + 126 = 254 in row 511.
    const auto blue = static_cast<uint32_t>(128 + 127 * y / height);
    const auto green = static_cast<uint32_t>(64 + 64 * x / width);
    return 0xFF000000u | (green << 8) | blue;
}

// A soft white disc for the snowflakes.
uint32_t flakePixel(int x, int y, int width, int height) {
    const double dx = (x + 0.5) / width - 0.5;
    const double dy = (y + 0.5) / height - 0.5;
    // Distance from the centre is doubled so that alpha reaches 0 at the edge midpoints; the clamp
    // keeps the corners from going negative. In a 16 pixel flake, a texel next to the centre gives
    // about 0.91, stored as 232.
    const double alpha = std::max(0.0, 1.0 - std::sqrt(dx * dx + dy * dy) * 2.0);
    return (static_cast<uint32_t>(alpha * 255.0) << 24) | 0x00FFFFFFu;
}

// A half-transparent frame with a lighter border.
uint32_t framePixel(int x, int y, int width, int height) {
    const bool bBorder = x < 2 || y < 2 || x >= width - 2 || y >= height - 2;
    return bBorder ? 0xE0FFFFFFu : 0x80203040u;
}

// Nine pieces: corners kept, edges and middle stretched.
void drawFrame(SDL_Renderer* renderer, SDL_Texture* frame, int left, int top) {
    const int b = BUTTON_BORDER;
    const int columns[3][2] = {{0, b}, {b, BUTTON_WIDTH - 2 * b}, {BUTTON_WIDTH - b, b}};
    // The source is 64 wide, so its middle column of 32 is stretched to 224. Rows need no second
    // table because the texture is as high as the button. The 2 pixel border fits inside the 16
    // pixel corners and so keeps its thickness.
    const int sourceColumns[3][2] = {{0, b}, {b, 64 - 2 * b}, {64 - b, b}};
    const int rows[3][2] = {{0, b}, {b, BUTTON_HEIGHT - 2 * b}, {BUTTON_HEIGHT - b, b}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            const SDL_Rect source{sourceColumns[i][0], rows[j][0], sourceColumns[i][1], rows[j][1]};
            const SDL_Rect target{left + columns[i][0], top + rows[j][0], columns[i][1], rows[j][1]};
            SDL_RenderCopy(renderer, frame, &source, &target);
        }
    }
}

struct Flake {
    float x;
    float y;
    float speed;
};

} // namespace

int main(int argc, char** argv) {
    const int rate = argc > 1 ? std::atoi(argv[1]) : 100;
    const int width = argc > 2 ? std::atoi(argv[2]) : 800;
    const int height = argc > 3 ? std::atoi(argv[3]) : 480;
    // Text that is no number gives a rate of 0 and ends here, before the period is divided by it.
    if (rate <= 0 || SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("MenuIdleReference", SDL_WINDOWPOS_UNDEFINED,
                                          SDL_WINDOWPOS_UNDEFINED, width, height, 0);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) {
        std::fprintf(stderr, "renderer: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Texture* picture = makeTexture(renderer, 1024, 512, picturePixel);
    SDL_Texture* flake = makeTexture(renderer, SPRITE_SIZE, SPRITE_SIZE, flakePixel);
    SDL_Texture* frame = makeTexture(renderer, 64, BUTTON_HEIGHT, framePixel);
    std::vector<Flake> flakes;
    for (int i = 0; i < SPRITE_COUNT; ++i) {
        // The generator is not seeded, so runs with the same C library and size start alike.
        // Speeds are 20 to 59 pixels per second.
        flakes.push_back({static_cast<float>(std::rand() % width), static_cast<float>(std::rand() % height),
                          20.0f + static_cast<float>(std::rand() % 40)});
    }
    const double period = 1.0 / rate;
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    double deadline = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
    // Taken before the first frame is drawn, so the printed seconds include that frame.
    const double start = deadline;
    long frames = 0;
    for (;;) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            // SDL turns SIGTERM into this event by default. It is noticed once per pass, so a
            // sleep in progress ends first.
            if (event.type == SDL_QUIT) {
                const double end = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
                std::printf("frames %ld\nseconds %.3f\n", frames, end - start);
                SDL_Quit();
                return 0;
            }
        }
        // The picture is opaque and fills the window, which is why no clear comes before it.
        SDL_RenderCopy(renderer, picture, nullptr, nullptr);
        for (Flake& f : flakes) {
            // The step uses the nominal period, not measured time, so a late frame moves flakes no
            // further: at rate 100, speed 40 gives 0.4 pixels.
            f.y += f.speed * static_cast<float>(period);
            if (f.y > static_cast<float>(height)) {
                f.y -= static_cast<float>(height);
            }
            const SDL_Rect target{static_cast<int>(f.x), static_cast<int>(f.y), SPRITE_SIZE, SPRITE_SIZE};
            SDL_RenderCopy(renderer, flake, nullptr, &target);
        }
        for (int i = 0; i < BUTTON_COUNT; ++i) {
            drawFrame(renderer, frame, (width - BUTTON_WIDTH) / 2, height / 2 + i * BUTTON_ROW);
        }
        SDL_RenderPresent(renderer);
        if (frames++ == 0) {
            std::printf("ready\n");
            // Without the flush, a reader on a pipe could wait for this line until the buffer
            // filled.
            std::fflush(stdout);
        }
        // Advancing the old deadline, not the current time, keeps the whole milliseconds of
        // SDL_Delay from adding up as drift.
        deadline += period;
        const double now = static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
        if (deadline > now) {
            SDL_Delay(static_cast<uint32_t>((deadline - now) * 1000.0));
        } else {
            // A late frame restarts the schedule from now, so lost time is not made up by a burst
            // of unpaced frames.
            deadline = now;
        }
    }
}
