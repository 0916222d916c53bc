/*
 * Draws through a Direct3D 9 style device built on OpenGL and checks the pixels that come back.
 * The fixture opens a window, creates the Direct3D object, the device and one shared vertex
 * buffer, and sets the render state the tests start from. draw() fills that buffer and issues a
 * primitive; readBack() fetches the back buffer as 0xAARRGGBB values, top row first. Draws may
 * wait in a batch until something such as a read back submits them, so tests that count draw calls
 * read back before they look at the counter. A device reset returns states to their defaults, so
 * state and projection must be set again before further drawing.
 */
#include "support/ColorNear.h"
#include "support/TestColours.h"
#include "support/TestVertex.h"
#include "support/VideoTestSupport.h"

#include "platform/gl/GlFunctions.h"
#include "platform/gl/StageShader.h"

#include <ryx/platform/Direct3D.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Direct3DTexture.h>
#include <ryx/platform/Direct3DVertexBuffer.h>
#include <ryx/platform/ResultCodes.h>
#include <ryx/platform/Window.h>

#include <GL/glcorearb.h>
#include <SDL2/SDL.h>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>
#include <memory>
#include <utility>
#include <vector>

namespace {

using platform::Direct3D;
using platform::Direct3DDevice;
using platform::Direct3DTexture;
using platform::Direct3DVertexBuffer;
using platform::Window;

// The default back buffer size. Pixel indices use WIDTH as the row length, so tests that reset to
// another width compute their own.
constexpr uint32_t WIDTH = 64;
constexpr uint32_t HEIGHT = 48;

class Direct3DDeviceTest : public testing::Test {
  protected:
    // The video choice comes before the window, and the window before the device that draws into
    // it. The ASSERTs stop a test whose setup failed before it reaches a null pointer.
    void SetUp() override {
        useOffscreenVideoByDefault();
        window = Window::create("Frostvale", 50, 50, WIDTH, HEIGHT);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        window->showInFront();
        direct3D = Direct3D::create(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        parameters.BackBufferWidth = WIDTH;
        parameters.BackBufferHeight = HEIGHT;
        parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
        parameters.BackBufferCount = 1;
        parameters.Windowed = true;
        ASSERT_EQ(direct3D->createDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window.get(),
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device),
                  D3D_OK);
        setEngineRenderState();
        setPixelProjection(WIDTH, HEIGHT);
        // Room for 64 vertices: the upper limit for one draw() call, and the bound that the test
        // of refused draws counts against.
        ASSERT_EQ(device->createVertexBuffer(64 * sizeof(Vertex), D3DUSAGE_WRITEONLY, RYX_VERTEX_FVF,
                                             D3DPOOL_MANAGED, buffer),
                  D3D_OK);
        // Starts from a known colour, so that pixels no draw touched can be compared with BLACK.
        ASSERT_EQ(device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0), D3D_OK);
    }

    // Releases in the reverse order of creation, so the device goes while its window still exists.
    void TearDown() override {
        buffer.reset();
        device.reset();
        direct3D.reset();
        window.reset();
    }

    // The render state the engine draws with.
    void setEngineRenderState() {
        device->setRenderState(D3DRS_LIGHTING, 0);
        device->setRenderState(D3DRS_DITHERENABLE, 0);
        device->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
        device->setRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
        device->setRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
        // Together with the GREATER comparison below, a reference of 0 drops pixels of alpha
        // exactly 0 and keeps the rest.
        device->setRenderState(D3DRS_ALPHAREF, 0);
        device->setRenderState(D3DRS_ALPHATESTENABLE, 1);
        device->setRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
        device->setRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Colour and alpha are both texture times texture factor. The vertex colour is not an
        // argument of the stage, which is why draw() passes it on as the factor.
        device->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
        device->setTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        device->setTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
        device->setTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
        device->setTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
        device->setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
        device->setSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
        device->setSamplerState(0, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
        device->setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        device->setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        device->setSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_POINT);
        device->setFVF(RYX_VERTEX_FVF);
    }

    // Positions in pixels of a viewport of that size (y downward), depth as given.
    void setPixelProjection(uint32_t width, uint32_t height) {
        D3DXMATRIX projection;
        D3DXMatrixIdentity(&projection);
        // Maps x = 0 to -1 and x = width to +1, and flips y so that 0 is the top: with a height of
        // 48, y = 48 becomes 48 * -2 / 48 + 1 = -1. Depth and w pass through unchanged.
        projection._11 = 2.0f / width;
        projection._22 = -2.0f / height;
        projection._41 = -1.0f;
        projection._42 = 1.0f;
        device->setTransform(D3DTS_PROJECTION, projection);
    }

    // Needs at least one vertex and at most the 64 the buffer holds. The vertices go to the start
    // of the buffer on each call, so a draw still waiting in a batch must not depend on what the
    // buffer holds later.
    void draw(const std::vector<Vertex>& vertices, D3DPRIMITIVETYPE type, uint32_t primitiveCount,
              Direct3DTexture* texture = nullptr) {
        void* data = nullptr;
        ASSERT_EQ(buffer->lock(0, 0, &data, D3DLOCK_DISCARD), D3D_OK);
        std::memcpy(data, vertices.data(), vertices.size() * sizeof(Vertex));
        buffer->unlock();
        device->setTexture(0, texture);
        // One factor applies to the whole draw: the first vertex's colour counts and the colours
        // of the others have no effect.
        device->setRenderState(D3DRS_TEXTUREFACTOR, vertices[0].diffuse);
        device->setStreamSource(0, buffer.get(), 0, sizeof(Vertex));
        ASSERT_EQ(device->drawPrimitive(type, 0, primitiveCount), D3D_OK);
    }

    // Corners in strip order: top left, top right, bottom left, bottom right, giving the triangles
    // (0, 1, 2) and (1, 2, 3). A uMax or vMax of 2 repeats a wrapped texture twice across the
    // quad.
    static std::vector<Vertex> quad(float left, float top, float right, float bottom, uint32_t color,
                                    float uMax = 1, float vMax = 1) {
        return {{left, top, 0, color, 0, 0},
                {right, top, 0, color, uMax, 0},
                {left, bottom, 0, color, 0, vMax},
                {right, bottom, 0, color, uMax, vMax}};
    }

    void drawQuad(float left, float top, float right, float bottom, uint32_t color,
                  Direct3DTexture* texture = nullptr) {
        draw(quad(left, top, right, bottom, color), D3DPT_TRIANGLESTRIP, 2, texture);
    }

    // The texels are passed as A8R8G8B8 in tightly packed rows, whatever format the texture itself
    // has. The null first rectangle stands for the whole texture, so it has to match the size of
    // the source rectangle.
    std::unique_ptr<Direct3DTexture> makeTexture(uint32_t width, uint32_t height,
                                                 const std::vector<uint32_t>& texels,
                                                 D3DFORMAT format = D3DFMT_A8R8G8B8) {
        std::unique_ptr<Direct3DTexture> texture;
        EXPECT_EQ(device->createTexture(width, height, 1, 0, format, D3DPOOL_MANAGED, texture), D3D_OK);
        const D3DRECT whole{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
        EXPECT_EQ(texture->loadFromMemory(nullptr, texels.data(), D3DFMT_A8R8G8B8, width * 4, whole), D3D_OK);
        return texture;
    }

    // Takes the size from the device and not from the constants, so it still fits after a reset.
    // Reading back also submits the draws waiting in the current batch.
    std::vector<uint32_t> readBack() {
        const D3DPRESENT_PARAMETERS& presented = device->getPresentParameters();
        std::vector<uint32_t> pixels(presented.BackBufferWidth * presented.BackBufferHeight);
        EXPECT_EQ(device->readBackBuffer(pixels.data(), presented.BackBufferWidth * 4), D3D_OK);
        return pixels;
    }

    // Fetches the whole back buffer for one pixel and assumes the default width. Tests that look
    // at several pixels keep one readBack() result instead.
    uint32_t pixel(int x, int y) { return readBack()[static_cast<size_t>(y) * WIDTH + x]; }

    // A 2 by 2 texture drawn over a 20 by 20 square shows its texels in the square's four corners,
    // listed row by row.
    void expectQuadrants(Direct3DTexture* texture, const std::array<uint32_t, 4>& expected) {
        // Each texel covers 10 by 10 pixels, so positions 2 and 17 lie well inside the first and
        // second texel of a row or column. The white tint leaves the texels as they are.
        drawQuad(0, 0, 20, 20, WHITE, texture);
        const std::vector<uint32_t> pixels = readBack();
        EXPECT_EQ(pixels[2 * WIDTH + 2], expected[0]);
        EXPECT_EQ(pixels[2 * WIDTH + 17], expected[1]);
        EXPECT_EQ(pixels[17 * WIDTH + 2], expected[2]);
        EXPECT_EQ(pixels[17 * WIDTH + 17], expected[3]);
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<Direct3D> direct3D;
    std::unique_ptr<Direct3DDevice> device;
    std::unique_ptr<Direct3DVertexBuffer> buffer;
    // Kept after creation so that a test can change a field and pass the set to reset(), which
    // writes back the sizes it settled on.
    D3DPRESENT_PARAMETERS parameters;
};

TEST_F(Direct3DDeviceTest, QuadEdgesFollowDirect3DPixelCentres) {
    struct Case {
        float left, top, right, bottom;
        int firstX, firstY, lastX, lastY;
    };
    // Pixel centres sit on whole coordinates: an edge on a centre takes the pixel on its left/top
    // side only; an edge half way between centres takes the next one.
    const Case cases[] = {
        {10, 10, 20, 20, 10, 10, 19, 19},
        {10.5f, 10.5f, 20.5f, 20.5f, 11, 11, 20, 20},
        {0, 0, 1, 1, 0, 0, 0, 0},
        {-5, 30, 3.4f, 40.6f, 0, 30, 3, 40},
    };
    // In the last case the left edge is cut at the target's border, 3.4 still covers the centre at
    // 3 but not the one at 4, and 40.6 covers the one at 40. In the second case 10.5 to 20.5
    // covers the centres 11 to 20.
    for (const Case& c : cases) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
        drawQuad(c.left, c.top, c.right, c.bottom, WHITE);
        const std::vector<uint32_t> pixels = readBack();
        for (int y = 0; y < static_cast<int>(HEIGHT); ++y) {
            for (int x = 0; x < static_cast<int>(WIDTH); ++x) {
                const bool bInside = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                // Checks the pixels outside the quad as well, so one that is a pixel too large
                // fails too. ASSERT stops at the first mismatch instead of reporting up to 3072 of
                // them.
                ASSERT_EQ(pixels[y * WIDTH + x], bInside ? WHITE : BLACK)
                    << "pixel " << x << "," << y << " of quad " << c.left << "," << c.top;
            }
        }
    }
}

TEST_F(Direct3DDeviceTest, StageOperationsTintTheTexture) {
    const auto texture = makeTexture(1, 1, {0xFF80C040});
    struct Case {
        uint32_t colorOp;
        uint32_t expected;
    };
    const Case cases[] = {
        {D3DTOP_SELECTARG1, 0xFF80C040},
        {D3DTOP_SELECTARG2, 0xFF808080},
        {D3DTOP_MODULATE, 0xFF406020},
    };
    for (const Case& c : cases) {
        device->setTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        drawQuad(0, 0, 8, 8, 0xFF808080, texture.get());
        // Modulation multiplies per channel: 0x80 * 0x80 / 255 is about 0x40, 0xC0 gives 0x60 and
        // 0x40 gives 0x20. The tolerance of 1 allows for rounding.
        EXPECT_TRUE(colorNear(pixel(4, 4), c.expected, 1)) << "colour operation " << c.colorOp;
    }
}

TEST_F(Direct3DDeviceTest, UntexturedDrawShowsItsColourFlat) {
    // With no texture bound, the modulation multiplies the colour by white and so leaves it exact.
    drawQuad(4, 4, 12, 12, 0xFF3366CC);
    EXPECT_EQ(pixel(8, 8), 0xFF3366CCu);
    device->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    drawQuad(4, 4, 12, 12, 0xFF3366CC);
    EXPECT_EQ(pixel(8, 8), WHITE) << "the missing texture reads as opaque white";
}

TEST_F(Direct3DDeviceTest, AlphaTestDropsOnlyAlphaZero) {
    // Drawn 30 pixels wide, each texel covers 10, so x = 5, 15 and 25 are the middles of the alpha
    // 0, alpha 1 and alpha 255 texels.
    const auto texture = makeTexture(3, 1, {0x00FF0000, 0x01FF0000, 0xFFFF0000});
    device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    // Without blending, only the alpha test keeps the transparent texel off the target.
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 0);
    draw(quad(0, 0, 30, 10, WHITE), D3DPT_TRIANGLESTRIP, 2, texture.get());
    EXPECT_EQ(pixel(5, 5), BLUE);
    // Alpha 1 is enough to pass, and with blending off the texel then shows at full strength.
    EXPECT_EQ(pixel(15, 5), RED);
    EXPECT_EQ(pixel(25, 5), RED);
    device->setRenderState(D3DRS_ALPHATESTENABLE, 0);
    draw(quad(0, 0, 30, 10, WHITE), D3DPT_TRIANGLESTRIP, 2, texture.get());
    // Without the test the transparent texel is written too; its alpha of 0 does not show, because
    // read back pixels are opaque.
    EXPECT_EQ(pixel(5, 5), RED);
}

TEST_F(Direct3DDeviceTest, AlphaTestComparesTheEightBitAlphaWithTheReference) {
    // Texels of alpha 0x3F, 0x40 and 0x41 against the reference 0x40, drawn without blending.
    const auto texture = makeTexture(3, 1, {0x3FFF0000, 0x40FF0000, 0x41FF0000});
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->setRenderState(D3DRS_ALPHAREF, 0x40);
    struct Case {
        uint32_t func;
        bool kept[3];
    };
    const Case cases[] = {
        {D3DCMP_NEVER, {false, false, false}},      {D3DCMP_LESS, {true, false, false}},
        {D3DCMP_EQUAL, {false, true, false}},       {D3DCMP_LESSEQUAL, {true, true, false}},
        {D3DCMP_GREATER, {false, false, true}},     {D3DCMP_NOTEQUAL, {true, false, true}},
        {D3DCMP_GREATEREQUAL, {false, true, true}}, {D3DCMP_ALWAYS, {true, true, true}},
    };
    for (const Case& c : cases) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        device->setRenderState(D3DRS_ALPHAFUNC, c.func);
        // The white tint multiplies alpha by 255 / 255, so the texels reach the comparison as
        // exactly 0x3F, 0x40 and 0x41. EQUAL and NOTEQUAL depend on that.
        draw(quad(0, 0, 30, 10, WHITE), D3DPT_TRIANGLESTRIP, 2, texture.get());
        const std::vector<uint32_t> pixels = readBack();
        for (int i = 0; i < 3; ++i) {
            // 5 + 10 * i is the middle of the 10 pixels that texel i covers.
            EXPECT_EQ(pixels[5 * WIDTH + 5 + 10 * i], c.kept[i] ? RED : BLUE)
                << "function " << c.func << " texel " << i;
        }
    }
}

TEST_F(Direct3DDeviceTest, AlphaTestKeepsOrDropsUntexturedDrawsByTheirColoursAlpha) {
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 0);
    device->setRenderState(D3DRS_ALPHAREF, 0x40);
    const uint32_t colors[] = {0x3FFF0000, 0x40FF0000, 0x41FF0000};
    const std::pair<uint32_t, std::array<bool, 3>> cases[] = {
        {D3DCMP_NEVER, {false, false, false}},  {D3DCMP_LESS, {true, false, false}},
        {D3DCMP_EQUAL, {false, true, false}},   {D3DCMP_GREATER, {false, false, true}},
        {D3DCMP_NOTEQUAL, {true, false, true}}, {D3DCMP_ALWAYS, {true, true, true}},
    };
    for (const auto& [func, kept] : cases) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        device->setRenderState(D3DRS_ALPHAFUNC, func);
        for (int i = 0; i < 3; ++i) {
            // A draw has one colour, so the three alphas need three draws. The missing texture
            // counts as opaque white, which leaves the colour's own alpha to be tested.
            drawQuad(i * 10.0f, 0, i * 10.0f + 10, 10, colors[i]);
        }
        const std::vector<uint32_t> pixels = readBack();
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(pixels[5 * WIDTH + 5 + 10 * i], kept[i] ? RED : BLUE)
                << "function " << func << " colour " << i;
        }
    }
}

TEST_F(Direct3DDeviceTest, TransparentTexelsLeaveTheTargetUnderSourceAlphaBlending) {
    const auto texture = makeTexture(2, 1, {0x00FFFFFF, 0x01FFFFFF});
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF804020, 1.0f, 0);
    // The upper strip is drawn with the alpha test on and the lower one with it off, so that
    // blending alone is seen to give the same result for alpha 0.
    drawQuad(0, 0, 20, 10, WHITE, texture.get());
    device->setRenderState(D3DRS_ALPHATESTENABLE, 0);
    drawQuad(0, 10, 20, 20, WHITE, texture.get());
    const std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(pixels[5 * WIDTH + 5], 0xFF804020u);
    EXPECT_EQ(pixels[15 * WIDTH + 5], 0xFF804020u) << "alpha 0 blends to nothing without the test too";
    // Alpha 1 weighs the white by 1 / 255, which moves a channel by less than one step: (255 -
    // 0x20) / 255 is about 0.9.
    EXPECT_TRUE(colorNear(pixels[5 * WIDTH + 15], 0xFF804020, 1));
}

TEST_F(Direct3DDeviceTest, BlendingMixesByAlphaAndCanBeSwitchedOff) {
    const auto texture = makeTexture(1, 1, {0x80FFFFFF});
    drawQuad(0, 0, 8, 8, WHITE, texture.get());
    // White at alpha 0x80 over black gives 255 * 128 / 255 = 128 = 0x80.
    EXPECT_TRUE(colorNear(pixel(4, 4), 0xFF808080, 1));
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 0);
    drawQuad(10, 0, 18, 8, WHITE, texture.get());
    // Blending is switched back on before anything is read, so the second draw has to keep the
    // state it was issued with and not the state found when it is submitted.
    device->setRenderState(D3DRS_ALPHABLENDENABLE, 1);
    const std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(pixels[4 * WIDTH + 14], WHITE);
    EXPECT_TRUE(colorNear(pixels[4 * WIDTH + 4], 0xFF808080, 1)) << "the first draw is not redone";
}

TEST_F(Direct3DDeviceTest, TextureRowsAndChannelsArriveAsStored) {
    // Row 0 at v = 0; each texel 0xAARRGGBB.
    const auto texture = makeTexture(2, 2, {RED, GREEN, BLUE, 0xFF123456});
    expectQuadrants(texture.get(), {RED, GREEN, BLUE, 0xFF123456});
}

TEST_F(Direct3DDeviceTest, TexturesWrapAndFilterThroughTheSampler) {
    const auto texture = makeTexture(2, 1, {BLACK, WHITE});
    // u runs from 0 to 2 over 40 pixels, so the two texels repeat once and make four stripes of 10
    // pixels.
    draw(quad(0, 0, 40, 4, WHITE, 2, 1), D3DPT_TRIANGLESTRIP, 2, texture.get());
    std::vector<uint32_t> pixels = readBack();
    const uint32_t stripes[] = {BLACK, WHITE, BLACK, WHITE};
    for (int stripe = 0; stripe < 4; ++stripe) {
        EXPECT_EQ(pixels[2 * WIDTH + stripe * 10 + 5], stripes[stripe]) << "stripe " << stripe;
    }
    // Linear filtering blends across the texel border at the quad's middle; point keeps it sharp.
    device->setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // Clamping keeps the quad's outer edges pure. With wrapping, pixel 1 at u = 0.025 would mix
    // the black texel with the white one from the far side.
    device->setSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    draw(quad(0, 10, 40, 14, WHITE), D3DPT_TRIANGLESTRIP, 2, texture.get());
    pixels = readBack();
    // Pixel 20 has u = 20 / 40 = 0.5, half way between the texel centres at 0.25 and 0.75. The
    // wide bounds below ask for a mixture, not for an exact grey.
    const uint32_t middle = pixels[12 * WIDTH + 20];
    EXPECT_GT(middle & 0xFF, 0x40u);
    EXPECT_LT(middle & 0xFF, 0xC0u);
    EXPECT_EQ(pixels[12 * WIDTH + 1], BLACK);
    EXPECT_EQ(pixels[12 * WIDTH + 38], WHITE);
}

// Texels drawn one to one with their centres on pixel centres come out exactly, as Direct3D's linear
// filter reads them there, also when a batch holds several such draws; drawn half a texel off, or
// scaled, they are still blended with their neighbours.
TEST_F(Direct3DDeviceTest, LinearFilteringReadsTexelsOnPixelCentresAlone) {
    const auto texture = makeTexture(4, 1, {BLACK, WHITE, BLACK, WHITE});
    device->setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    device->setSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP);
    const auto isGrey = [](uint32_t pixel) { return (pixel & 0xFF) > 0x40u && (pixel & 0xFF) < 0xC0u; };
    // The quad starts at 9.5, so pixel 10 lies 0.5 texels into it, on the centre of texel 0, and
    // the following pixels hit the next centres.
    drawQuad(9.5f, 9.5f, 13.5f, 10.5f, WHITE, texture.get());
    drawQuad(19.5f, 9.5f, 23.5f, 10.5f, WHITE, texture.get());
    std::vector<uint32_t> pixels = readBack();
    const uint32_t exact[] = {BLACK, WHITE, BLACK, WHITE};
    for (int x = 0; x < 4; ++x) {
        EXPECT_EQ(pixels[10 * WIDTH + 10 + x], exact[x]) << "texel " << x;
        EXPECT_EQ(pixels[10 * WIDTH + 20 + x], exact[x]) << "texel " << x << " of the second draw";
    }
    // An aligned draw goes ahead of the unaligned ones with the same texture and state. Exact
    // reads must be decided for each draw, or the later two would lose their blending.
    drawQuad(9.5f, 19.5f, 13.5f, 20.5f, WHITE, texture.get());
    drawQuad(20, 20, 24, 21, WHITE, texture.get());
    draw(quad(9.5f, 30.5f, 17.5f, 31.5f, WHITE), D3DPT_TRIANGLESTRIP, 2, texture.get());
    pixels = readBack();
    // Pixel 21 lies 1.0 texels into the quad that starts at 20: on the border of texels 0 and 1,
    // where linear filtering mixes black and white half and half.
    EXPECT_TRUE(isGrey(pixels[20 * WIDTH + 21]));
    EXPECT_TRUE(isGrey(pixels[31 * WIDTH + 11]));
}

// A projection that gives every vertex w = 2 draws the pixels of the same projection with w = 1.
TEST_F(Direct3DDeviceTest, ACommonWOfAllVerticesLeavesThePixels) {
    const auto texture = makeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
    device->setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // Fractional edges and linear filtering make even a shift by part of a pixel show up in the
    // comparison.
    drawQuad(3.25f, 5.5f, 40.75f, 37.25f, WHITE, texture.get());
    const std::vector<uint32_t> unscaled = readBack();
    D3DXMATRIX projection;
    device->getTransform(D3DTS_PROJECTION, projection);
    // Doubling all sixteen elements doubles x, y, z and w alike, and the division by w cancels it.
    // An offset added in clip space to line up pixel centres has to be scaled by w too, or the
    // picture would move.
    for (auto& row : projection.m) {
        for (float& element : row) {
            element *= 2.0f;
        }
    }
    device->setTransform(D3DTS_PROJECTION, projection);
    device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
    drawQuad(3.25f, 5.5f, 40.75f, 37.25f, WHITE, texture.get());
    const std::vector<uint32_t> scaled = readBack();
    for (size_t i = 0; i < scaled.size(); ++i) {
        ASSERT_TRUE(colorNear(scaled[i], unscaled[i], 1)) << "pixel " << i % WIDTH << "," << i / WIDTH;
    }
}

// Once a frame, the rectangles drawn before the first other triangles go to GL ahead of them; the
// picture is the one drawn in order.
TEST_F(Direct3DDeviceTest, AFramesRectanglesGoToGLAheadOfItsOtherTriangles) {
    const auto red = makeTexture(1, 1, {RED});
    const uint32_t before = device->getEarlySubmissionCount();
    // A second frame shows that the early submission happens again after a present and is not a
    // one-time event.
    for (uint32_t frame = 1; frame <= 2; ++frame) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
        drawQuad(0, 0, 40, 40, WHITE, red.get());
        draw({{2, 2, 0, GREEN, 0, 0}, {30, 6, 0, GREEN, 0, 0}, {6, 30, 0, GREEN, 0, 0}}, D3DPT_TRIANGLELIST,
             1);
        drawQuad(30, 30, 40, 40, WHITE, red.get());
        draw({{20, 34, 0, BLUE, 0, 0}, {28, 32, 0, BLUE, 0, 0}, {24, 44, 0, BLUE, 0, 0}}, D3DPT_TRIANGLELIST,
             1);
        // The expected picture depends on the order of drawing: green and blue lie over the first
        // red square. Moving a rectangle ahead of triangles it should cover, or behind ones that
        // should cover it, would show here.
        const std::vector<uint32_t> pixels = readBack();
        EXPECT_EQ(pixels[8 * WIDTH + 8], GREEN);
        EXPECT_EQ(pixels[20 * WIDTH + 35], RED);
        EXPECT_EQ(pixels[37 * WIDTH + 24], BLUE);
        EXPECT_EQ(pixels[45 * WIDTH + 45], BLACK);
        ASSERT_EQ(device->present(), D3D_OK);
        // The count grows by one per frame, although each frame has two triangles that interrupt
        // the rectangles.
        EXPECT_EQ(device->getEarlySubmissionCount(), before + frame);
    }
}

TEST_F(Direct3DDeviceTest, EveryPrimitiveTypeDraws) {
    struct Case {
        D3DPRIMITIVETYPE type;
        std::vector<Vertex> vertices;
        // Primitives, not vertices: 2 lines come from 4 vertices in a list but from 3 in a strip,
        // and the fan's 5 vertices give 3 triangles.
        uint32_t primitives;
        // Pixels that must be white. Those on lines keep away from the end points, so the test
        // does not depend on whether a line's last pixel is lit.
        std::vector<std::pair<int, int>> lit;
        // Pixels that must stay black, many of them right beside the shape. In the fan, (12, 20)
        // lies in the gap on the left, which a wrongly added fourth triangle would fill.
        std::vector<std::pair<int, int>> dark;
    };
    const Case cases[] = {
        {D3DPT_POINTLIST,
         {{5, 5, 0, WHITE, 0, 0}, {9, 7, 0, WHITE, 0, 0}},
         2,
         {{5, 5}, {9, 7}},
         {{6, 5}, {5, 6}}},
        {D3DPT_LINELIST,
         {{2, 20, 0, WHITE, 0, 0},
          {30, 20, 0, WHITE, 0, 0},
          {40, 2, 0, WHITE, 0, 0},
          {40, 30, 0, WHITE, 0, 0}},
         2,
         {{3, 20}, {29, 20}, {40, 3}, {40, 29}},
         {{3, 21}, {3, 19}, {41, 10}}},
        {D3DPT_LINESTRIP,
         {{2, 2, 0, WHITE, 0, 0}, {30, 2, 0, WHITE, 0, 0}, {30, 30, 0, WHITE, 0, 0}},
         2,
         {{10, 2}, {30, 10}},
         {{10, 3}, {31, 10}}},
        {D3DPT_TRIANGLELIST,
         {{0, 0, 0, WHITE, 0, 0}, {20, 0, 0, WHITE, 0, 0}, {0, 20, 0, WHITE, 0, 0}},
         1,
         {{2, 2}, {15, 2}, {2, 15}},
         {{15, 15}}},
        {D3DPT_TRIANGLESTRIP, quad(10, 10, 30, 30, WHITE), 2, {{11, 11}, {28, 28}}, {{9, 9}, {31, 31}}},
        {D3DPT_TRIANGLEFAN,
         {{20, 20, 0, WHITE, 0, 0},
          {10, 10, 0, WHITE, 0, 0},
          {30, 10, 0, WHITE, 0, 0},
          {30, 30, 0, WHITE, 0, 0},
          {10, 30, 0, WHITE, 0, 0}},
         3,
         {{20, 12}, {28, 20}, {20, 28}},
         {{12, 20}, {5, 5}}},
    };
    for (const Case& c : cases) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
        draw(c.vertices, c.type, c.primitives);
        const std::vector<uint32_t> pixels = readBack();
        for (const auto& [x, y] : c.lit) {
            EXPECT_EQ(pixels[y * WIDTH + x], WHITE) << "type " << c.type << " pixel " << x << "," << y;
        }
        for (const auto& [x, y] : c.dark) {
            EXPECT_EQ(pixels[y * WIDTH + x], BLACK) << "type " << c.type << " pixel " << x << "," << y;
        }
    }
}

TEST_F(Direct3DDeviceTest, CullingKeepsDirect3DWindingThroughStripsAndFans) {
    // On the y-down screen the quad's strip triangles and the fan below both turn clockwise.
    const std::vector<Vertex> fan = {
        {40, 10, 0, WHITE, 0, 0}, {30, 0, 0, WHITE, 0, 0}, {50, 0, 0, WHITE, 0, 0}, {50, 20, 0, WHITE, 0, 0}};
    struct Case {
        uint32_t cullMode;
        uint32_t expected;
    };
    // Culling the counterclockwise triangles keeps the clockwise ones, so CCW draws both shapes
    // and CW removes them.
    for (const Case& c : {Case{D3DCULL_CCW, WHITE}, Case{D3DCULL_CW, BLACK}, Case{D3DCULL_NONE, WHITE}}) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLACK, 1.0f, 0);
        device->setRenderState(D3DRS_CULLMODE, c.cullMode);
        // Taken in plain vertex order, the strip's second triangle turns the opposite way from the
        // first. Its winding has to be flipped, or culling would remove one half of the quad.
        drawQuad(0, 0, 20, 20, WHITE);
        draw(fan, D3DPT_TRIANGLEFAN, 2);
        const std::vector<uint32_t> pixels = readBack();
        EXPECT_EQ(pixels[3 * WIDTH + 3], c.expected) << "first strip triangle, cull mode " << c.cullMode;
        EXPECT_EQ(pixels[16 * WIDTH + 16], c.expected) << "second strip triangle, cull mode " << c.cullMode;
        EXPECT_EQ(pixels[3 * WIDTH + 40], c.expected) << "first fan triangle, cull mode " << c.cullMode;
        EXPECT_EQ(pixels[10 * WIDTH + 47], c.expected) << "second fan triangle, cull mode " << c.cullMode;
    }
}

TEST_F(Direct3DDeviceTest, ClearStaysInsideTheViewport) {
    device->clear(0, nullptr, D3DCLEAR_TARGET, RED, 1.0f, 0);
    D3DVIEWPORT9 viewport;
    viewport.X = 8;
    viewport.Y = 6;
    viewport.Width = 16;
    viewport.Height = 12;
    // The viewport covers columns 8 to 23 and rows 6 to 17; the right and bottom limits, 24 and
    // 18, are outside.
    ASSERT_EQ(device->setViewport(viewport), D3D_OK);
    device->clear(0, nullptr, D3DCLEAR_TARGET, GREEN, 1.0f, 0);
    // A rectangle reaching out of the viewport is cut to it.
    const D3DRECT corner{20, 14, 60, 40};
    // Only columns 20 to 23 and rows 14 to 17 of this rectangle lie inside the viewport.
    device->clear(1, &corner, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    std::vector<uint32_t> pixels = readBack();
    // Captures the pixels by reference, so it reads whatever the vector holds at the time of the
    // call.
    const auto at = [&](int x, int y) { return pixels[y * WIDTH + x]; };
    EXPECT_EQ(at(7, 6), RED);
    EXPECT_EQ(at(8, 5), RED);
    EXPECT_EQ(at(8, 6), GREEN);
    EXPECT_EQ(at(19, 13), GREEN);
    EXPECT_EQ(at(20, 14), BLUE);
    EXPECT_EQ(at(23, 17), BLUE);
    EXPECT_EQ(at(24, 10), RED);
    EXPECT_EQ(at(23, 18), RED);
    // Asking for the depth buffer as well gets the call refused: the fixture never requests one.
    EXPECT_EQ(device->clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, RED, 1.0f, 0),
              D3DERR_INVALIDCALL);
}

TEST_F(Direct3DDeviceTest, TheScissorRectangleLimitsDrawsAndClearsWhileItsTestIsOn) {
    // Columns 8 to 23 and rows 6 to 17: the right and bottom edges are not part of the rectangle,
    // as with viewports and clears.
    const D3DRECT inside{8, 6, 24, 18};
    ASSERT_EQ(device->setScissorRect(inside), D3D_OK);
    // Off, as after a reset: the rectangle changes nothing.
    drawQuad(0, 0, 32, 24, RED);
    device->setRenderState(D3DRS_SCISSORTESTENABLE, 1);
    drawQuad(0, 0, 32, 24, GREEN);
    // Turns all of the green back to blue but nothing around it. A clear that ignored the
    // rectangle would take the red border with it.
    device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    const D3DRECT corner{20, 14, 40, 40};
    ASSERT_EQ(device->setScissorRect(corner), D3D_OK);
    // The quad starts at (16, 12), but the rectangle lets it through only from (20, 14), so (19,
    // 17) and (20, 13) stay blue.
    drawQuad(16, 12, 40, 40, WHITE);
    device->setRenderState(D3DRS_SCISSORTESTENABLE, 0);
    // Drawn outside the last rectangle, to show that switching the test off takes effect at once.
    drawQuad(40, 0, 48, 8, GREEN);
    const std::vector<uint32_t> pixels = readBack();
    const auto at = [&](int x, int y) { return pixels[y * WIDTH + x]; };
    EXPECT_EQ(at(7, 6), RED);
    EXPECT_EQ(at(8, 5), RED);
    EXPECT_EQ(at(8, 6), BLUE);
    EXPECT_EQ(at(23, 17), WHITE);
    EXPECT_EQ(at(19, 17), BLUE);
    EXPECT_EQ(at(24, 10), RED);
    EXPECT_EQ(at(20, 14), WHITE);
    EXPECT_EQ(at(20, 13), BLUE);
    EXPECT_EQ(at(39, 30), WHITE);
    EXPECT_EQ(at(15, 30), BLACK);
    EXPECT_EQ(at(44, 4), GREEN);
    // The rectangle is still stored while its test is off.
    D3DRECT kept{};
    ASSERT_EQ(device->getScissorRect(kept), D3D_OK);
    EXPECT_EQ(kept.x1, 20);
    EXPECT_EQ(kept.y2, 40);
    // The right edge lies left of the left edge.
    const D3DRECT inverted{10, 10, 5, 20};
    EXPECT_EQ(device->setScissorRect(inverted), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DDeviceTest, PixelCentresFollowTheViewportSize) {
    D3DVIEWPORT9 viewport;
    viewport.X = 10;
    viewport.Y = 10;
    viewport.Width = 32;
    viewport.Height = 24;
    ASSERT_EQ(device->setViewport(viewport), D3D_OK);
    // The projection is made for the viewport, so 0 to 4 are viewport pixels and land on back
    // buffer pixels 10 to 13. A pixel is 2 / 32 wide in clip space here, against 2 / 64 for the
    // whole back buffer. An alignment offset derived from the wrong size would move the edges.
    setPixelProjection(32, 24);
    drawQuad(0, 0, 4, 4, WHITE);
    const std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(pixels[10 * WIDTH + 10], WHITE);
    EXPECT_EQ(pixels[13 * WIDTH + 13], WHITE);
    EXPECT_EQ(pixels[14 * WIDTH + 13], BLACK);
    EXPECT_EQ(pixels[13 * WIDTH + 14], BLACK);
    EXPECT_EQ(pixels[9 * WIDTH + 10], BLACK);
}

TEST_F(Direct3DDeviceTest, DepthOutsideZeroToWIsClipped) {
    // Clip depth runs from 0 to w as in Direct3D: a triangle at depth -0.5 or 1.5 is not drawn.
    for (const float z : {-0.5f, 1.5f}) {
        // With w = 1 the vertex's z is its clip depth. GL's usual range is -w to w, in which -0.5
        // would be visible, so this case catches a depth that is not converted.
        std::vector<Vertex> vertices = quad(0, 0, 10, 10, WHITE);
        for (Vertex& vertex : vertices) {
            vertex.z = z;
        }
        draw(vertices, D3DPT_TRIANGLESTRIP, 2);
        EXPECT_EQ(pixel(5, 5), BLACK) << "depth " << z;
    }
    std::vector<Vertex> vertices = quad(0, 0, 10, 10, WHITE);
    // Just inside the far limit, to show that the draws above vanish because of their depth and
    // nothing else.
    vertices[0].z = vertices[1].z = vertices[2].z = vertices[3].z = 0.99f;
    draw(vertices, D3DPT_TRIANGLESTRIP, 2);
    EXPECT_EQ(pixel(5, 5), WHITE);
}

TEST_F(Direct3DDeviceTest, ConsecutiveDrawsWithOneTextureShareADrawCallWithTheSamePixels) {
    const auto texture = makeTexture(1, 1, {WHITE});
    const auto other = makeTexture(1, 1, {0xFF00FFFF});
    // Submits whatever is still waiting, so that the counter starts from a finished batch.
    readBack();
    const uint32_t before = device->getDrawCallCount();
    const uint32_t tints[] = {RED, GREEN, BLUE, 0xFF808080};
    for (int i = 0; i < 4; ++i) {
        // The texture is white, so both operations show the plain tint. Operation and tint change
        // from quad to quad and still share one call, so the batch has to carry them for each draw
        // separately.
        device->setTextureStageState(0, D3DTSS_COLOROP, i % 2 ? D3DTOP_MODULATE : D3DTOP_SELECTARG2);
        drawQuad(i * 10.0f, 0, i * 10.0f + 8, 8, tints[i], texture.get());
    }
    std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(device->getDrawCallCount(), before + 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pixels[4 * WIDTH + i * 10 + 4], tints[i]) << "quad " << i;
    }

    // A new texture or pipeline state ends the batch; the earlier draws keep their look.
    drawQuad(0, 20, 8, 28, WHITE, texture.get());
    drawQuad(10, 20, 18, 28, WHITE, other.get());
    device->setRenderState(D3DRS_ALPHATESTENABLE, 0);
    drawQuad(20, 20, 28, 28, WHITE, other.get());
    pixels = readBack();
    // Three more calls: one for the first texture, one for the other texture, and one for the draw
    // after the alpha test changed.
    EXPECT_EQ(device->getDrawCallCount(), before + 4);
    EXPECT_EQ(pixels[24 * WIDTH + 4], WHITE);
    EXPECT_EQ(pixels[24 * WIDTH + 14], 0xFF00FFFFu);
    EXPECT_EQ(pixels[24 * WIDTH + 24], 0xFF00FFFFu);
}

TEST_F(Direct3DDeviceTest, ShortStageProgramsDrawTheSamePixelsAsTheGeneralStage) {
    std::vector<uint32_t> texels;
    // Alpha rises from 0 to 252 across the texels, so the comparison covers pixels the alpha test
    // drops as well as blended ones.
    for (uint32_t i = 0; i < 64; ++i) {
        texels.push_back((i * 4) << 24 | (255 - i * 3) << 16 | (i * 2) << 8 | (i * 5 + 7));
    }
    const auto texture = makeTexture(8, 8, texels);
    struct Case {
        const char* name;
        uint32_t colorOp, colorArg1, colorArg2;
        uint32_t alphaOp, alphaArg1, alphaArg2;
        uint32_t factor;
        bool bTextured;
    };
    const Case cases[] = {
        {"modulate", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_TFACTOR, 0xC080E0A0, true},
        {"factor first", D3DTOP_MODULATE, D3DTA_TFACTOR, D3DTA_TEXTURE, D3DTOP_MODULATE, D3DTA_TFACTOR,
         D3DTA_TEXTURE, 0xC080E0A0, true},
        {"modulate under white", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFFFFFFFF, true},
        {"texel under white", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFFFFFFFF, true},
        {"texel colour, faded", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_TFACTOR, 0x80FFFFFF, true},
        {"tinted, texel alpha", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG2,
         D3DTA_TFACTOR, D3DTA_TEXTURE, 0xFF4080C0, true},
        {"texel colour under a tint", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE,
         D3DTA_TEXTURE, D3DTA_TFACTOR, 0xC080E0A0, true},
        {"untextured", D3DTOP_MODULATE, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_MODULATE, D3DTA_TEXTURE,
         D3DTA_TFACTOR, 0xC080E0A0, false},
        {"untextured white", D3DTOP_SELECTARG1, D3DTA_TEXTURE, D3DTA_TFACTOR, D3DTOP_SELECTARG1,
         D3DTA_TEXTURE, D3DTA_TFACTOR, 0xFFFFFFFF, false},
    };
    // Sets all six stage values, so nothing is left over from the previous case or from the ADD
    // that the mixed batch uses.
    const auto drawCase = [&](const Case& c) {
        device->setTextureStageState(0, D3DTSS_COLOROP, c.colorOp);
        device->setTextureStageState(0, D3DTSS_COLORARG1, c.colorArg1);
        device->setTextureStageState(0, D3DTSS_COLORARG2, c.colorArg2);
        device->setTextureStageState(0, D3DTSS_ALPHAOP, c.alphaOp);
        device->setTextureStageState(0, D3DTSS_ALPHAARG1, c.alphaArg1);
        device->setTextureStageState(0, D3DTSS_ALPHAARG2, c.alphaArg2);
        drawQuad(0, 0, 32, 32, c.factor, c.bTextured ? texture.get() : nullptr);
    };
    for (const Case& c : cases) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
        drawCase(c);
        // This batch holds a single stage setup, so it may use the program made for just that
        // setup.
        const std::vector<uint32_t> alone = readBack();

        // A draw with another stage in the same batch makes the whole batch take the general path.
        device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
        const uint32_t before = device->getDrawCallCount();
        drawCase(c);
        device->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_ADD);
        // Uses the same texture, so that it joins the batch, and lies right of the 32 by 32 pixels
        // that are compared.
        drawQuad(40, 0, 48, 8, c.factor, c.bTextured ? texture.get() : nullptr);
        const std::vector<uint32_t> mixed = readBack();
        // Shows that the two draws did share a batch. In separate batches the case would be
        // compared with itself.
        EXPECT_EQ(device->getDrawCallCount(), before + 1) << c.name;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                // Exact equality with no tolerance: whether a draw looks the same must not depend
                // on what else is in its batch.
                ASSERT_EQ(alone[y * WIDTH + x], mixed[y * WIDTH + x])
                    << c.name << ", pixel " << x << "," << y;
            }
        }
    }
}

// What compiling a shader took stays in memory while the shader is attached to a program.
TEST_F(Direct3DDeviceTest, StageProgramsKeepNoShadersAttached) {
    const auto getIntegerv = reinterpret_cast<PFNGLGETINTEGERVPROC>(SDL_GL_GetProcAddress("glGetIntegerv"));
    const auto getProgramiv =
        reinterpret_cast<PFNGLGETPROGRAMIVPROC>(SDL_GL_GetProcAddress("glGetProgramiv"));
    ASSERT_NE(getIntegerv, nullptr);
    ASSERT_NE(getProgramiv, nullptr);
    drawQuad(0, 0, WIDTH, HEIGHT, RED);
    // The read back submits the draw, after which the program it used is still the current one.
    readBack();
    GLint program = 0;
    getIntegerv(GL_CURRENT_PROGRAM, &program);
    ASSERT_NE(program, 0);
    // Starts at -1, so the expected 0 has to come from the driver and not from a query that wrote
    // nothing.
    GLint attached = -1;
    getProgramiv(static_cast<GLuint>(program), GL_ATTACHED_SHADERS, &attached);
    EXPECT_EQ(attached, 0);
}

// At namespace scope because the GL entry is a plain function pointer, which a capturing lambda
// cannot become. The test sets it to 0 before counting.
int compilerReleases = 0;

void countCompilerRelease() {
    ++compilerReleases;
}

// The driver's compiler is released after each program is built, and compiles again for the next.
TEST_F(Direct3DDeviceTest, TheShaderCompilerIsReleasedOnceAfterEachProgramIsBuilt) {
    ASSERT_NE(platform::gl.ReleaseShaderCompiler, nullptr) << "the driver offers glReleaseShaderCompiler";
    const PFNGLRELEASESHADERCOMPILERPROC driverRelease = platform::gl.ReleaseShaderCompiler;
    // While this is in place, releases are counted and do not reach the driver.
    platform::gl.ReleaseShaderCompiler = countCompilerRelease;
    compilerReleases = 0;
    drawQuad(0, 0, 10, 10, RED);
    readBack();
    const int afterFirstProgram = compilerReleases;
    // Only the colour differs from the first draw, so the program already built is used again.
    drawQuad(10, 0, 20, 10, GREEN);
    readBack();
    const int afterSameProgram = compilerReleases;
    const auto texture = makeTexture(1, 1, {BLUE});
    // A textured draw needs a different program, which brings the second build and the second
    // release.
    drawQuad(20, 0, 30, 10, WHITE, texture.get());
    const std::vector<uint32_t> pixels = readBack();
    // The function table outlives this test, so the driver's entry goes back before the results
    // are checked.
    platform::gl.ReleaseShaderCompiler = driverRelease;
    EXPECT_EQ(afterFirstProgram, 1);
    EXPECT_EQ(afterSameProgram, 1) << "a program already built is not built again";
    EXPECT_EQ(compilerReleases, 2);
    EXPECT_EQ(pixels[5 * WIDTH + 5], RED);
    EXPECT_EQ(pixels[5 * WIDTH + 25], BLUE) << "a program built after a release draws";
}

// The address sanitizer's allocator keeps freed blocks to itself: no heap to trim.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
constexpr bool ADDRESS_SANITIZER = __has_feature(address_sanitizer);
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// The share of the whole pages inside the blocks that are resident.
double residentShare(const std::vector<uint8_t*>& blocks, size_t blockBytes) {
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    size_t pages = 0;
    size_t resident = 0;
    // Uses the addresses alone and never reads through them, so it also works for blocks that have
    // been freed, as long as their pages are still mapped.
    for (const uint8_t* block : blocks) {
        // mincore wants a page-aligned start, so the start is rounded up and the end down, leaving
        // out pages shared with neighbours. With 4096-byte pages, a block of 102400 bytes at
        // 0x1010 gives 0x2000 to 0x1A000, which is 24 pages. The masks need the page size to be a
        // power of two.
        const uintptr_t first = (reinterpret_cast<uintptr_t>(block) + page - 1) & ~(page - 1);
        const uintptr_t last = (reinterpret_cast<uintptr_t>(block) + blockBytes) & ~(page - 1);
        std::vector<unsigned char> flags((last - first) / page);
        EXPECT_EQ(mincore(reinterpret_cast<void*>(first), last - first, flags.data()), 0);
        pages += flags.size();
        // The lowest bit of each byte says whether the page is resident; the other bits are not to
        // be relied on.
        resident += static_cast<size_t>(std::count_if(flags.begin(), flags.end(), [](unsigned char f) { return f & 1; }));
    }
    return static_cast<double>(resident) / static_cast<double>(pages);
}

// What compiling freed would stay resident in the heap: building a program hands the heap's free pages
// back to the system. The compiler may keep a little of what it takes inside the freed blocks.
TEST_F(Direct3DDeviceTest, BuildingAProgramHandsTheHeapsFreePagesBack) {
    if (ADDRESS_SANITIZER) {
        GTEST_SKIP() << "no heap of glibc's to trim under the address sanitizer";
    }
    // Under the smallest size the heap maps on pages of their own.
    constexpr size_t BLOCK_BYTES = 100 * 1024;
    // 96 blocks of 100 KiB, a little over 9 MiB: enough to make the compiler's own use of the heap
    // a small part of the result.
    std::vector<uint8_t*> blocks(96);
    for (uint8_t*& block : blocks) {
        block = static_cast<uint8_t*>(std::malloc(BLOCK_BYTES));
        // Pages become resident when they are first written; allocating them is not enough.
        std::memset(block, 0x5A, BLOCK_BYTES);
    }
    // Stays allocated above the others, so the freed blocks are not at the top of the heap, where
    // free() can shrink the heap and return the memory by itself.
    void* const above = std::malloc(BLOCK_BYTES);
    for (uint8_t* block : blocks) {
        std::free(block);
    }
    // Confirms the starting point: the blocks are free but still resident. Without this the final
    // check could pass with nothing having been handed back.
    ASSERT_GT(residentShare(blocks, BLOCK_BYTES), 0.9);
    platform::StageShader shader;
    // Builds a program directly instead of through a draw, so nothing else happens between the two
    // measurements. It needs the GL context that the fixture's device made current.
    ASSERT_TRUE(shader.use(platform::StageSetup::General, true));
    EXPECT_LT(residentShare(blocks, BLOCK_BYTES), 0.5);
    std::free(above);
}

TEST_F(Direct3DDeviceTest, LongRunsOfDrawsAreSplitIntoBatchesOfBoundedSize) {
    const auto texture = makeTexture(1, 1, {WHITE});
    readBack();
    const uint32_t before = device->getDrawCallCount();
    // 100 quads of 6 vertices each: 600 vertices.
    for (int i = 0; i < 100; ++i) {
        // Ten columns 6 pixels apart and ten rows 4 pixels apart; quads of 5 by 3 leave gaps, so
        // none covers another.
        const float x = static_cast<float>(i % 10) * 6;
        const float y = static_cast<float>(i / 10) * 4;
        drawQuad(x, y, x + 5, y + 3, i % 2 ? RED : GREEN, texture.get());
    }
    const std::vector<uint32_t> pixels = readBack();
    // Two calls for 600 vertices: a batch holds fewer than 600, but at least 300.
    EXPECT_EQ(device->getDrawCallCount(), before + 2);
    EXPECT_EQ(pixels[1 * WIDTH + 1], GREEN);
    // Quad 99 is at x = 9 * 6 = 54 and y = 9 * 4 = 36, and its odd number makes it red.
    EXPECT_EQ(pixels[37 * WIDTH + 55], RED) << "the last quad";
}

TEST_F(Direct3DDeviceTest, TextureChangesAfterADrawDoNotReachThatDraw) {
    auto texture = makeTexture(1, 1, {RED});
    drawQuad(0, 0, 8, 8, WHITE, texture.get());
    const uint32_t green = GREEN;
    // The first draw may still be waiting in a batch. It has to be submitted before the new texel
    // replaces the old one, or both quads would come out green.
    ASSERT_EQ(texture->loadFromMemory(nullptr, &green, D3DFMT_A8R8G8B8, 4, {0, 0, 1, 1}), D3D_OK);
    drawQuad(10, 0, 18, 8, WHITE, texture.get());
    auto gone = makeTexture(1, 1, {BLUE});
    drawQuad(20, 0, 28, 8, WHITE, gone.get());
    // Released before anything is read back, so the waiting draw must not be left pointing to a
    // texture that is gone.
    gone.reset();
    const std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(pixels[4 * WIDTH + 4], RED);
    EXPECT_EQ(pixels[4 * WIDTH + 14], GREEN);
    EXPECT_EQ(pixels[4 * WIDTH + 24], BLUE) << "a texture released after its draw still shows in it";
}

TEST_F(Direct3DDeviceTest, ReadBackIsOpaqueAndTopRowFirst) {
    // A clear colour with alpha 0, while the read back below reports 0xFF.
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0x00112233, 1.0f, 0);
    // Covers row 0 alone, so a picture returned upside down would have its red in the last row.
    drawQuad(0, 0, WIDTH, 1, RED);
    const std::vector<uint32_t> pixels = readBack();
    EXPECT_EQ(pixels[0], RED);
    EXPECT_EQ(pixels[WIDTH - 1], RED);
    EXPECT_EQ(pixels[WIDTH], 0xFF112233u);
    EXPECT_EQ(pixels[(HEIGHT - 1) * WIDTH], 0xFF112233u);
    EXPECT_EQ(device->readBackBuffer(nullptr, WIDTH * 4), D3DERR_INVALIDCALL);
    std::vector<uint32_t> small(WIDTH * HEIGHT);
    // The buffer is large enough; the refusal is for a row pitch shorter than one row of pixels.
    EXPECT_EQ(device->readBackBuffer(small.data(), WIDTH * 4 - 4), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DDeviceTest, ACopyOfTheBackBufferFillsATextureFromItsTopLeftAndDrawsBackTheSamePixels) {
    drawQuad(0, 0, WIDTH, 1, RED);
    drawQuad(0, HEIGHT - 1, WIDTH, HEIGHT, GREEN);
    // The blue column is drawn last and crosses both the red and the green row, so the picture is
    // symmetric neither left to right nor top to bottom.
    drawQuad(5, 0, 6, HEIGHT, BLUE);
    const std::vector<uint32_t> picture = readBack();
    std::unique_ptr<Direct3DTexture> whole;
    ASSERT_EQ(device->createTexture(WIDTH, HEIGHT, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, whole), D3D_OK);
    const D3DRECT screen{0, 0, WIDTH, HEIGHT};
    ASSERT_EQ(device->copyBackBuffer(screen, *whole), D3D_OK);
    std::unique_ptr<Direct3DTexture> part;
    ASSERT_EQ(device->createTexture(4, 2, 1, 0, D3DFMT_X8R8G8B8, D3DPOOL_MANAGED, part), D3D_OK);
    // Takes columns 4 to 7 of the last two rows and puts them at the texture's top left.
    ASSERT_EQ(device->copyBackBuffer({4, HEIGHT - 2, 8, HEIGHT}, *part), D3D_OK);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(part->lockRect(0, locked, nullptr, 0), D3D_OK);
    const auto* texels = static_cast<const uint32_t*>(locked.pBits);
    // Reads both rows in one go, which relies on the pitch being four texels. The first row is
    // black with the blue column at its second texel; the second row is green with the same blue.
    EXPECT_EQ(std::vector<uint32_t>(texels, texels + 8),
              std::vector<uint32_t>({BLACK, BLUE, BLACK, BLACK, GREEN, BLUE, GREEN, GREEN}));
    part->unlockRect(0);

    // Drawn texel for pixel under linear filtering, the copy is the picture it was taken from.
    device->clear(0, nullptr, D3DCLEAR_TARGET, WHITE, 1.0f, 0);
    device->setSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    device->setSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    // The shift by half a pixel puts the texel centres on the pixel centres, where linear
    // filtering returns the texels unchanged.
    draw(quad(-0.5f, -0.5f, WIDTH - 0.5f, HEIGHT - 0.5f, WHITE), D3DPT_TRIANGLESTRIP, 2, whole.get());
    EXPECT_EQ(readBack(), picture);

    // Refused in turn: an empty rectangle, one that starts left of the back buffer, one that ends
    // right of it, and one too wide for the texture. None is cut down to fit.
    EXPECT_EQ(device->copyBackBuffer({0, 0, 0, HEIGHT}, *whole), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->copyBackBuffer({-1, 0, 3, 2}, *part), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->copyBackBuffer({WIDTH - 2, 0, WIDTH + 2, 2}, *part), D3DERR_INVALIDCALL);
    EXPECT_EQ(device->copyBackBuffer({0, 0, 5, 2}, *part), D3DERR_INVALIDCALL) << "wider than the texture";
}

TEST_F(Direct3DDeviceTest, DrawsOutsideTheBufferAreRefused) {
    device->setStreamSource(0, buffer.get(), 0, sizeof(Vertex));
    // Two triangles from vertex 60 would need vertices up to 65, but the buffer ends at 63.
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLELIST, 60, 2), D3DERR_INVALIDCALL);
    // The byte offset of this start vertex does not fit in 32 bits, so a check done in 32-bit
    // arithmetic could wrap around and let the draw through.
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLELIST, 0xFFFFFFF0u, 1), D3DERR_INVALIDCALL);
    // Direct3D 9 defines the primitive types 1 to 6, so 7 is none of them.
    EXPECT_EQ(device->drawPrimitive(static_cast<D3DPRIMITIVETYPE>(7), 0, 1), D3DERR_INVALIDCALL);
    // Vertices 61 to 63 are exactly the last three, so this draw is accepted.
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLELIST, 61, 1), D3D_OK);
    // Range and type are fine in the next draw; the changed vertex format alone makes it fail.
    device->setFVF(D3DFVF_XYZ);
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3DERR_INVALIDCALL);
}

TEST_F(Direct3DDeviceTest, SimulatedLossReportsLostThenNotResetUntilReset) {
    EXPECT_EQ(device->testCooperativeLevel(), D3D_OK);
    device->simulateCooperativeLevel(D3DERR_DEVICELOST);
    EXPECT_EQ(device->testCooperativeLevel(), D3DERR_DEVICELOST);
    EXPECT_EQ(device->present(), D3DERR_DEVICELOST);
    // A lost device cannot be reset yet. The caller has to wait until the level changes to "not
    // reset" and only then call reset().
    EXPECT_EQ(device->reset(parameters), D3DERR_DEVICELOST);
    device->simulateCooperativeLevel(D3DERR_DEVICENOTRESET);
    EXPECT_EQ(device->testCooperativeLevel(), D3DERR_DEVICENOTRESET);
    // A successful reset ends the simulated loss by itself, so the calls below work without
    // simulating D3D_OK.
    EXPECT_EQ(device->reset(parameters), D3D_OK);
    EXPECT_EQ(device->testCooperativeLevel(), D3D_OK);
    EXPECT_EQ(device->present(), D3D_OK);
}

TEST_F(Direct3DDeviceTest, ResetAppliesTheNewBackBufferAndDefaultStates) {
    parameters.BackBufferWidth = 40;
    parameters.BackBufferHeight = 24;
    const D3DRECT corner{1, 2, 3, 4};
    // A rectangle that differs from the default in all four values, so the checks below show that
    // the reset replaced it with the full new back buffer.
    device->setScissorRect(corner);
    ASSERT_EQ(device->reset(parameters), D3D_OK);
    D3DVIEWPORT9 viewport;
    device->getViewport(viewport);
    EXPECT_EQ(viewport.Width, 40u);
    EXPECT_EQ(viewport.Height, 24u);
    D3DRECT scissor{};
    device->getScissorRect(scissor);
    EXPECT_EQ(scissor.x1, 0);
    EXPECT_EQ(scissor.y1, 0);
    EXPECT_EQ(scissor.x2, 40);
    EXPECT_EQ(scissor.y2, 24);
    uint32_t value = 0;
    device->getRenderState(D3DRS_ALPHABLENDENABLE, value);
    // The fixture had switched blending on and set the alpha operation to MODULATE, so both values
    // read here come from the reset.
    EXPECT_EQ(value, 0u);
    device->getTextureStageState(0, D3DTSS_ALPHAOP, value);
    EXPECT_EQ(value, static_cast<uint32_t>(D3DTOP_SELECTARG1));
    std::vector<uint32_t> pixels(40 * 24);
    EXPECT_EQ(device->readBackBuffer(pixels.data(), 40 * 4), D3D_OK);
    EXPECT_EQ(device->present(), D3D_OK);

    // Zero sizes in a window take the client size.
    parameters.BackBufferWidth = 0;
    parameters.BackBufferHeight = 0;
    ASSERT_EQ(device->reset(parameters), D3D_OK);
    // reset() writes the sizes it settled on into the caller's parameters, replacing the zeros.
    EXPECT_EQ(parameters.BackBufferWidth, WIDTH);
    EXPECT_EQ(parameters.BackBufferHeight, HEIGHT);
}

TEST_F(Direct3DDeviceTest, FullScreenPresentsTheBackBufferScaledAndMapsTheMouseBack) {
    parameters.Windowed = false;
    parameters.BackBufferWidth = 320;
    parameters.BackBufferHeight = 200;
    ASSERT_EQ(device->reset(parameters), D3D_OK);
    // The reset put the states back to their defaults, and the projection has to match the new
    // size.
    setEngineRenderState();
    setPixelProjection(320, 200);
    device->clear(0, nullptr, D3DCLEAR_TARGET, GREEN, 1.0f, 0);
    std::vector<uint32_t> pixels(320 * 200);
    ASSERT_EQ(device->readBackBuffer(pixels.data(), 320 * 4), D3D_OK);
    EXPECT_EQ(pixels[199 * 320 + 319], GREEN);
    EXPECT_EQ(device->present(), D3D_OK);

    SDL_DisplayMode desktop;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0);
    // The window pixel at the desktop's centre shows the back buffer's centre.
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    // The centre is a good probe because it stays the centre whether the picture is stretched or
    // shown with borders: it must map to half of 320 and half of 200.
    motion.motion.x = desktop.w / 2;
    motion.motion.y = desktop.h / 2;
    SDL_PushEvent(&motion);
    platform::WindowMessage message;
    int exitCode = 0;
    bool bMoved = false;
    // Looks before it fetches, so the loop ends when the queue is empty. Messages of other kinds
    // that are also waiting are skipped.
    while (window->peekMessage() && window->getMessage(message, exitCode)) {
        if (message.type == platform::WindowMessageType::MouseMove) {
            bMoved = true;
            EXPECT_NEAR(message.x, 160, 1);
            EXPECT_NEAR(message.y, 100, 1);
        }
    }
    // Without this the test would pass when no mouse message arrived at all.
    EXPECT_TRUE(bMoved);
}

TEST_F(Direct3DDeviceTest, ValidationNamesTheUnsupportedStageSetting) {
    uint32_t passes = 0;
    EXPECT_EQ(device->validateDevice(passes), D3D_OK);
    EXPECT_EQ(passes, 1u);
    device->setTextureStageState(0, D3DTSS_COLOROP, 26);
    EXPECT_EQ(device->validateDevice(passes), D3DERR_UNSUPPORTEDCOLOROPERATION);
    // Puts the colour operation back first, so the next answer can come only from the alpha
    // argument.
    device->setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    device->setTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_SPECULAR);
    EXPECT_EQ(device->validateDevice(passes), D3DERR_UNSUPPORTEDALPHAARG);
}

TEST_F(Direct3DDeviceTest, TexturesSurviveTheirDeviceAndReportTheirSize) {
    auto texture = makeTexture(3, 5, std::vector<uint32_t>(15, WHITE));
    D3DSURFACE_DESC desc;
    ASSERT_EQ(texture->getLevelDesc(0, desc), D3D_OK);
    EXPECT_EQ(desc.Width, 3u);
    EXPECT_EQ(desc.Height, 5u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    // The texture was created with a single level, so level 1 does not exist.
    EXPECT_EQ(texture->getLevelDesc(1, desc), D3DERR_INVALIDCALL);
    const uint32_t texel = RED;
    // The null rectangle means the whole 3 by 5 texture, and the source is 1 by 1: loading does
    // not scale.
    EXPECT_EQ(texture->loadFromMemory(nullptr, &texel, D3DFMT_A8R8G8B8, 4, {0, 0, 1, 1}), D3DERR_INVALIDCALL)
        << "rectangles of different sizes";
    // Matches the source's size of 2 by 1 but reaches to x = 4 in a texture 3 wide, so the
    // position alone is wrong.
    const D3DRECT outside{2, 4, 4, 5};
    EXPECT_EQ(texture->loadFromMemory(&outside, &texel, D3DFMT_A8R8G8B8, 8, {0, 0, 2, 1}),
              D3DERR_INVALIDCALL);
    // From here the texture outlives its device. It keeps its description and can still be locked,
    // but its device() becomes null, so the device has to let its textures know when it goes.
    buffer.reset();
    device.reset();
    EXPECT_EQ(texture->device(), nullptr);
    ASSERT_EQ(texture->getLevelDesc(0, desc), D3D_OK);
    EXPECT_EQ(desc.Width, 3u);
    D3DLOCKED_RECT locked;
    EXPECT_EQ(texture->lockRect(0, locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(static_cast<uint32_t*>(locked.pBits)[0], 0u) << "the pixels went with the device";
    EXPECT_EQ(texture->unlockRect(0), D3D_OK);
}

TEST_F(Direct3DDeviceTest, NewTexturesStartAsTransparentBlackWhateverTheHeapHeldBefore) {
    for (const auto& [width, height] : {std::pair{1u, 1u}, {256u, 256u}, {1024u, 512u}}) {
        std::vector<uint8_t> garbage(size_t(width) * height * 8, 0xAB);
        garbage = {};
        std::unique_ptr<Direct3DTexture> texture;
        ASSERT_EQ(device->createTexture(width, height, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture),
                  D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), D3D_OK);
        const auto* texels = static_cast<const uint32_t*>(locked.pBits);
        // Checks the texels as one run, which relies on rows lying back to back. The sizes range
        // from a single texel to 1024 * 512 * 4 bytes = 2 MiB.
        EXPECT_TRUE(std::all_of(texels, texels + size_t(width) * height, [](uint32_t t) { return t == 0; }))
            << width << " x " << height;
        EXPECT_EQ(texture->unlockRect(0), D3D_OK);
    }
}

TEST_F(Direct3DDeviceTest, ALockReadsTheTexelsAndItsUnlockWritesBackOnlyTheLockedArea) {
    const auto texture = makeTexture(2, 2, {RED, GREEN, BLUE, WHITE});
    D3DLOCKED_RECT locked;
    const D3DRECT corner{1, 1, 2, 2};
    ASSERT_EQ(texture->lockRect(0, locked, &corner, 0), D3D_OK);
    auto* texel = static_cast<uint32_t*>(locked.pBits);
    // The lock returns a pointer to the first texel of the locked area, here the one at (1, 1).
    EXPECT_EQ(texel[0], WHITE);
    EXPECT_EQ(texel[-1], BLUE) << "the row of the locked area";
    texel[0] = 0xFF123456;
    ASSERT_EQ(texture->unlockRect(0), D3D_OK);
    // The three texels outside the lock keep their colours, and the changed one reaches the next
    // draw.
    expectQuadrants(texture.get(), {RED, GREEN, BLUE, 0xFF123456});
}

TEST_F(Direct3DDeviceTest, AWindowThatChangesSizeGetsTheBackBufferScaledFromTheNextFrame) {
    // The window that the current GL context draws into, which is the fixture's own. Resizing it
    // through SDL imitates a change from outside the device.
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    // Grows, returns to the first size and grows further, so the same device goes through changes
    // in both directions.
    for (const int scale : {2, 1, 3}) {
        SDL_SetWindowSize(sdlWindow, static_cast<int>(WIDTH) * scale, static_cast<int>(HEIGHT) * scale);
        ASSERT_EQ(device->present(), D3D_OK);
        // The back buffer keeps its 64 by 48 pixels whatever the window's size, so the frame is
        // drawn and read back with the usual coordinates.
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        drawQuad(0, 0, WIDTH / 2, HEIGHT, RED);
        const std::vector<uint32_t> pixels = readBack();
        EXPECT_EQ(pixels[HEIGHT / 2 * WIDTH + 1], RED) << "window scale " << scale;
        EXPECT_EQ(pixels[HEIGHT / 2 * WIDTH + WIDTH - 2], BLUE) << "window scale " << scale;
        EXPECT_EQ(device->present(), D3D_OK);
    }
}

// Drawn off-screen where the window's drawable keeps its first size (the offscreen driver's surface).
TEST_F(Direct3DDeviceTest, FramesStayWholeInAWindowGrownToTheBackBuffersSize) {
    SDL_Window* sdlWindow = SDL_GL_GetCurrentWindow();
    ASSERT_NE(sdlWindow, nullptr);
    parameters.BackBufferWidth = WIDTH * 2;
    ASSERT_EQ(device->reset(parameters), D3D_OK);
    setEngineRenderState();
    setPixelProjection(WIDTH * 2, HEIGHT);
    // The window is enlarged only after the reset, so its size comes to equal the back buffer's
    // while the device is already in use.
    SDL_SetWindowSize(sdlWindow, static_cast<int>(WIDTH) * 2, static_cast<int>(HEIGHT));
    for (int frame = 1; frame <= 2; ++frame) {
        device->clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        // The right half lies beyond the window's first width of 64. It would be missing if the
        // frame went straight into a drawable that had kept that width.
        drawQuad(WIDTH, 0, WIDTH * 2, HEIGHT, RED);
        std::vector<uint32_t> pixels(WIDTH * 2 * HEIGHT);
        ASSERT_EQ(device->readBackBuffer(pixels.data(), WIDTH * 2 * 4), D3D_OK);
        // Rows are 128 pixels long here, so the row in the middle starts at 24 * 128.
        EXPECT_EQ(pixels[HEIGHT / 2 * WIDTH * 2 + 1], BLUE) << "frame " << frame;
        EXPECT_EQ(pixels[HEIGHT / 2 * WIDTH * 2 + WIDTH * 2 - 2], RED) << "frame " << frame;
        EXPECT_EQ(device->present(), D3D_OK);
    }
}

TEST(Direct3DTest, ModesCapsAndIdentity) {
    useOffscreenVideoByDefault();
    // A different SDK version yields a null pointer and no object.
    EXPECT_EQ(Direct3D::create(D3D_SDK_VERSION + 1), nullptr);
    const auto direct3D = Direct3D::create(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    for (const D3DFORMAT format : {D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5}) {
        // The count may be 0 for a format, in which case the loop is skipped. Valid indices end at
        // count - 1, so asking for index count is refused either way.
        const uint32_t count = direct3D->getAdapterModeCount(D3DADAPTER_DEFAULT, format);
        for (uint32_t i = 0; i < count; ++i) {
            D3DDISPLAYMODE mode;
            ASSERT_EQ(direct3D->enumAdapterModes(D3DADAPTER_DEFAULT, format, i, mode), D3D_OK);
            EXPECT_GT(mode.Width, 0u);
            EXPECT_GT(mode.Height, 0u);
            EXPECT_EQ(mode.Format, format);
        }
        D3DDISPLAYMODE mode;
        EXPECT_EQ(direct3D->enumAdapterModes(D3DADAPTER_DEFAULT, format, count, mode), D3DERR_INVALIDCALL);
    }
    D3DDISPLAYMODE desktop;
    ASSERT_EQ(direct3D->getAdapterDisplayMode(D3DADAPTER_DEFAULT, desktop), D3D_OK);
    EXPECT_GT(desktop.Width, 0u);
    D3DCAPS9 caps;
    ASSERT_EQ(direct3D->getDeviceCaps(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, caps), D3D_OK);
    // The fixture creates its device with hardware vertex processing, which calls for this
    // capability.
    EXPECT_NE(caps.DevCaps & D3DDEVCAPS_HWTRANSFORMANDLIGHT, 0u);
    EXPECT_GE(caps.MaxTextureWidth, 1024u);
    D3DADAPTER_IDENTIFIER9 identifier;
    ASSERT_EQ(direct3D->getAdapterIdentifier(D3DADAPTER_DEFAULT, 0, identifier), D3D_OK);
    EXPECT_FALSE(identifier.Description.empty());
}

} // namespace
