/*
 * Draws small shapes through VertexBuffer and checks the pixels, the device state left behind and
 * the frame statistics. A test sets the size, fills vertexData, calls upload and then draw; the
 * device buffer is made at the first draw. Drawing is flat, in the colour of the first vertex
 * drawn. Blending and the alpha test depend on the texture's alpha marks and on that colour, and
 * draw puts both states back afterwards. The last test runs without a device.
 */
#include "render/VertexBuffer.h"
#include "render/Camera.h"
#include "render/Texture.h"
#include "support/FatalErrorCapture.h"
#include "support/GraphicsTestSupport.h"
#include "support/TestColours.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>
#include <ryx/platform/ResultCodes.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// An 800 by 480 window shows the fov one to one through the default camera: world (x, y) lies on
// pixel (x + 400, 240 - y), each whole-unit square on one pixel.
class VertexBufferTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The target starts out black, which the tests rely on for pixels outside a shape.
        // Rendering the camera puts the world coordinates in place for the draws that follow.
        graphics().clear();
        camera.render();
    }

    RyxGraphics& graphics() const { return test.graphics(); }
    // World y points up and pixel rows count down. The square from y to y + 1 lies just above the
    // line at y, hence the extra 1: world (0, 0) is pixel (400, 239).
    uint32_t pixelAtWorld(int x, int y) const { return test.pixel(x + 400, 240 - y - 1); }

    // A quad from (left, top) to (right, bottom) in world units, as a strip, with texture coordinates 0 to 1.
    static void fillQuad(VertexBuffer& buffer, float left, float top, float right, float bottom,
                         D3DCOLOR color) {
        // The strip order is top left, top right, bottom left, bottom right, so vertices 0 to 2
        // and 1 to 3 form the two triangles. The upload at the end counts as one vertex buffer
        // write.
        buffer.setSize(4);
        buffer.vertexData[0] = {left, top, 0, color, 0, 0};
        buffer.vertexData[1] = {right, top, 0, color, 1, 0};
        buffer.vertexData[2] = {left, bottom, 0, color, 0, 1};
        buffer.vertexData[3] = {right, bottom, 0, color, 1, 1};
        buffer.upload();
    }

    // A texture of the given size whose texels come from the function of (x, y).
    std::unique_ptr<Texture> makeTexture(int size, const std::function<uint32_t(int, int)>& texel) const {
        auto texture = std::make_unique<Texture>(size, size, 0);
        // The device texture has to exist before it can be locked. Its real size may be larger
        // than asked for, and the loops fill the real size: a texture of 64 has 256 texels a side,
        // and the coordinates 0 to 1 span all of them.
        texture->ensureLoaded();
        D3DLOCKED_RECT locked;
        texture->dxTexture->lockRect(0, locked, nullptr, 0);
        for (int y = 0; y < texture->realHeight; ++y) {
            // The pitch is in bytes, so the start of the row is found before the cast to texels.
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch);
            for (int x = 0; x < texture->realWidth; ++x) {
                row[x] = texel(x, y);
            }
        }
        texture->dxTexture->unlockRect(0);
        return texture;
    }

    GraphicsTestEngine test{windowedConfig(800)};
    Camera camera;
};

TEST_F(VertexBufferTest, UntexturedQuadShowsItsFirstColourFlatWithExactEdges) {
    VertexBuffer quad;
    fillQuad(quad, -400, 240, -300, 140, RED);
    // Only vertex 3 is made blue. Flat drawing takes the colour of vertex 0, so pixel (99, 99)
    // beside that corner is still red.
    quad.vertexData[3].diffuse = BLUE;
    quad.upload();
    quad.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    // World -400 to -300 and 240 to 140 are pixels 0 to 99 both ways. Column 100 and row 100 are
    // the first ones outside.
    EXPECT_TRUE(colorNear(test.pixel(0, 0), RED));
    EXPECT_TRUE(colorNear(test.pixel(99, 99), RED));
    EXPECT_TRUE(colorNear(test.pixel(100, 50), BLACK));
    EXPECT_TRUE(colorNear(test.pixel(50, 100), BLACK));
}

TEST_F(VertexBufferTest, TextureIsTintedByModulateAndShownAsItIsBySelectArg1) {
    // The 256 texels are shown on 64 pixels, so the colours change at pixel 32; the checks at 10
    // and 40 fall on either side.
    const auto texture = makeTexture(64, [](int x, int) { return x < 128 ? WHITE : 0xFF808080; });
    VertexBuffer quad;
    fillQuad(quad, 0, 64, 64, 0, 0xFF00FF80);
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(colorNear(pixelAtWorld(10, 10), 0xFF00FF80, 1));
    // Modulate multiplies the channels: 0x80 of 0xFF is 0x80, and 0x80 of 0x80 is about 0x40.
    EXPECT_TRUE(colorNear(pixelAtWorld(40, 10), 0xFF008040, 1));

    // The draw leaves the colour operation to its caller. With SELECTARG1 the texel comes through
    // and the vertex colour no longer matters.
    test.device().setTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(colorNear(pixelAtWorld(10, 10), WHITE));
    EXPECT_TRUE(colorNear(pixelAtWorld(40, 10), 0xFF808080));
}

TEST_F(VertexBufferTest, AlphaTestDropsTransparentTexels) {
    test.device().clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    const auto texture = makeTexture(64, [](int x, int) { return x < 128 ? 0x00FF0000u : RED; });
    // Clearing bHasAlpha turns blending off, so the transparent red texels can only be kept out by
    // the alpha test.
    texture->bHasAlpha = false;
    VertexBuffer quad;
    fillQuad(quad, 0, 64, 64, 0, WHITE);
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(colorNear(pixelAtWorld(10, 10), BLUE));
    EXPECT_TRUE(colorNear(pixelAtWorld(40, 10), RED));
}

TEST_F(VertexBufferTest, TexturesWithoutAlphaDrawWithoutBlending) {
    test.device().clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
    const auto texture = makeTexture(64, [](int, int) { return 0x80FF0000u; });
    VertexBuffer quad;
    fillQuad(quad, 0, 64, 64, 0, WHITE);
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    // An alpha of 0x80 lets about half of the blue through: 0x80 red and 0x7F blue.
    EXPECT_TRUE(colorNear(pixelAtWorld(10, 10), 0xFF80007F, 2));

    texture->bHasAlpha = false;
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    // Without blending the texel's own alpha of 0x80 is written to the target too, so alpha is set
    // to full before the comparison.
    EXPECT_TRUE(colorNear(pixelAtWorld(10, 10) | 0xFF000000, RED));
    // The draw switches blending off only for itself; later draws must find it on.
    uint32_t blending = 0;
    test.device().getRenderState(D3DRS_ALPHABLENDENABLE, blending);
    EXPECT_EQ(blending, 1u);
}

// Texels marked opaque (here falsely, to tell the two ways apart) replace the target at full colour alpha,
// and are blended as before under a translucent colour.
TEST_F(VertexBufferTest, OpaqueTexelsDrawWithoutBlendingAtFullColourAlphaOnly) {
    const auto texture = makeTexture(64, [](int, int) { return 0x80FF0000u; });
    texture->bOpaqueTexels = true;
    VertexBuffer quad;
    // White leaves the colour alpha full, so the texel replaces the blue. With the translucent
    // colour the alphas multiply, half of a half being a quarter: 0x40 red over 0xBF blue.
    const std::pair<D3DCOLOR, uint32_t> cases[] = {{WHITE, RED}, {0x80FFFFFFu, 0xFF4000BFu}};
    for (const auto& [colour, expected] : cases) {
        test.device().clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        fillQuad(quad, 0, 64, 64, 0, colour);
        quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
        EXPECT_TRUE(colorNear(pixelAtWorld(10, 10) | 0xFF000000, expected, 3)) << std::hex << colour;
    }
    uint32_t blending = 0;
    test.device().getRenderState(D3DRS_ALPHABLENDENABLE, blending);
    EXPECT_EQ(blending, 1u);
}

// Opaque texels at full colour alpha pass any alpha test that lets full alpha through, so the draw leaves
// the test out (seen here with texels falsely marked opaque whose alpha of 0 the test would drop); under
// a translucent colour they are blended as before, and the test is on again after the draw.
TEST_F(VertexBufferTest, OpaqueTexelsDrawWithoutAlphaTestAtFullColourAlphaOnly) {
    const auto texture = makeTexture(64, [](int, int) { return 0x00FF0000u; });
    texture->bOpaqueTexels = true;
    VertexBuffer quad;
    // With white the texels are drawn in spite of their alpha of 0. With the translucent colour
    // the product of the alphas is still 0, so the blue target stays.
    const std::pair<D3DCOLOR, uint32_t> cases[] = {{WHITE, RED}, {0x80FFFFFFu, BLUE}};
    for (const auto& [colour, expected] : cases) {
        test.device().clear(0, nullptr, D3DCLEAR_TARGET, BLUE, 1.0f, 0);
        fillQuad(quad, 0, 64, 64, 0, colour);
        quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
        EXPECT_EQ(pixelAtWorld(10, 10) | 0xFF000000, expected) << std::hex << colour;
    }
    uint32_t alphaTest = 0;
    test.device().getRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    EXPECT_EQ(alphaTest, 1u);
}

// One shape: the primitive type, the number of vertices to draw, the corners, and the cells that
// must be filled or left empty. Four corners are stored even where only three are drawn.
struct PrimitiveCase {
    int code;
    int count;
    Vertex corners[4];
    std::vector<std::pair<int, int>> filled;
    std::vector<std::pair<int, int>> empty;
};

// Triangles have whole-unit corners, so their edges fall between pixels; points and lines lie on pixel
// centres. Cells are world unit squares.
TEST_F(VertexBufferTest, EachPrimitiveTypeDrawsItsShare) {
    // The first four corners lie on the outline of cells 0 to 39. The four after them lie half a
    // unit further in, on the centres of the corner cells, so that points and lines meet pixels
    // exactly.
    const Vertex tl{0, 40, 0, GREEN, 0, 0}, tr{40, 40, 0, GREEN, 0, 0};
    const Vertex bl{0, 0, 0, GREEN, 0, 0}, br{40, 0, 0, GREEN, 0, 0};
    const Vertex ctl{0.5f, 39.5f, 0, GREEN, 0, 0}, ctr{39.5f, 39.5f, 0, GREEN, 0, 0};
    const Vertex cbr{39.5f, 0.5f, 0, GREEN, 0, 0}, cbl{0.5f, 0.5f, 0, GREEN, 0, 0};
    // The empty cells tell the types apart. A line list leaves both sides open and a line strip
    // only the left one. A triangle list of three vertices fills the part above the diagonal, so
    // (10, 30) is filled and (30, 10) is not. The strip and the fan cover the whole square and
    // stop at its edges.
    const PrimitiveCase cases[] = {
        {PRIMITIVE_POINTLIST,
         4,
         {ctl, ctr, cbr, cbl},
         {{0, 39}, {39, 39}, {39, 0}, {0, 0}},
         {{20, 39}, {10, 30}}},
        {PRIMITIVE_LINELIST, 4, {ctl, ctr, cbr, cbl}, {{20, 39}, {20, 0}}, {{39, 20}, {0, 20}}},
        {PRIMITIVE_LINESTRIP, 4, {ctl, ctr, cbr, cbl}, {{20, 39}, {39, 20}, {20, 0}}, {{0, 20}, {10, 30}}},
        {PRIMITIVE_TRIANGLELIST, 3, {tl, tr, bl, br}, {{10, 30}, {0, 39}}, {{30, 10}}},
        {PRIMITIVE_TRIANGLESTRIP, 4, {tl, tr, bl, br}, {{10, 30}, {30, 10}, {39, 0}}, {{40, 20}, {20, 40}}},
        {PRIMITIVE_TRIANGLEFAN, 4, {tl, tr, br, bl}, {{10, 30}, {30, 10}, {0, 0}}, {{40, 20}, {-1, 20}}},
    };
    VertexBuffer shape(4);
    for (const PrimitiveCase& c : cases) {
        SCOPED_TRACE(c.code);
        // Without this, cells filled by the previous shape would still be green.
        graphics().clear();
        std::copy(std::begin(c.corners), std::end(c.corners), shape.vertexData.get());
        shape.upload();
        shape.draw(nullptr, c.code, 0, c.count);
        // The target is read once for each shape, and the cells are then looked up with the same
        // mapping as in pixelAtWorld, 800 pixels to a row.
        const std::vector<uint32_t> pixels = test.readPixels();
        const auto cell = [&](const std::pair<int, int>& p) {
            return pixels[static_cast<size_t>(240 - p.second - 1) * 800 + p.first + 400];
        };
        for (const auto& p : c.filled) {
            EXPECT_TRUE(colorNear(cell(p), GREEN)) << p.first << "," << p.second;
        }
        for (const auto& p : c.empty) {
            EXPECT_TRUE(colorNear(cell(p), BLACK)) << p.first << "," << p.second;
        }
    }
}

TEST_F(VertexBufferTest, CountsFirstAndTheFrameStatistics) {
    VertexBuffer quad;
    test.engine->stats.vertexBufferWrites = 0;
    fillQuad(quad, 0, 40, 40, 0, RED);
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 1);
    test.engine->stats.vertices = 0;
    // A count of -1 means the vertices from the first one to the end, here 1 to 3, so three are
    // counted.
    quad.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 1, -1);
    EXPECT_EQ(test.engine->stats.vertices, 3);
    // From vertex 1 only the lower right triangle is drawn.
    EXPECT_TRUE(colorNear(pixelAtWorld(35, 5), RED));
    EXPECT_TRUE(colorNear(pixelAtWorld(5, 35), BLACK));

    // Without an upload the new colour reaches only vertexData. The draw still shows it, because
    // it takes the flat colour from there, and the number of writes does not change.
    quad.setColor(BLUE, false);
    quad.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(colorNear(pixelAtWorld(5, 35), BLUE));
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 1);
    quad.setColor(GREEN, true);
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 2);
    EXPECT_EQ(quad.vertexData[3].diffuse, GREEN);

    // An empty buffer can be drawn and uploaded without effect: the vertex count stays at 3 + 4 =
    // 7 and the writes at 2.
    VertexBuffer empty;
    empty.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    empty.upload();
    EXPECT_EQ(test.engine->stats.vertices, 7);
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 2);
}

TEST_F(VertexBufferTest, TheDeviceBufferIsMadeAtTheFirstDrawWithTheVerticesUploadedBefore) {
    VertexBuffer quad;
    test.engine->stats.vertexBufferWrites = 0;
    fillQuad(quad, 0, 40, 40, 0, RED);
    EXPECT_EQ(quad.dxVBuffer, nullptr);
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 1);
    // This changes vertexData after the upload, so that the two copies differ when the device
    // buffer is made.
    quad.setColor(BLUE, false);
    quad.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    ASSERT_NE(quad.dxVBuffer, nullptr);
    void* deviceVertices = nullptr;
    // The new device buffer holds the vertices as they were at the upload, red, while the drawn
    // colour is the current blue of vertex 0.
    ASSERT_EQ(quad.dxVBuffer->lock(0, 0, &deviceVertices, 0), D3D_OK);
    EXPECT_EQ(static_cast<const Vertex*>(deviceVertices)[0].diffuse, RED) << "vertex 0 as uploaded";
    quad.dxVBuffer->unlock();
    EXPECT_TRUE(colorNear(pixelAtWorld(5, 35), BLUE)) << "drawn in vertex 0's colour";
    EXPECT_TRUE(colorNear(pixelAtWorld(45, 35), BLACK));
    fillQuad(quad, 50, 40, 90, 0, GREEN);
    quad.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_TRUE(colorNear(pixelAtWorld(55, 35), GREEN)) << "later uploads reach the device buffer";
    // Two uploads make two writes; filling the new device buffer at the first draw is not counted.
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 2);
}

TEST_F(VertexBufferTest, SameSizeKeepsTheVerticesAnotherSizeReplacesThem) {
    VertexBuffer buffer(3);
    std::fill_n(buffer.vertexData.get(), 3, Vertex{1, 2, 3, RED, 4, 5});
    buffer.draw(nullptr, PRIMITIVE_TRIANGLELIST, 0, -1);
    // Kept only to compare the address later: setting the same size must leave the device buffer
    // in place.
    platform::Direct3DVertexBuffer* device = buffer.dxVBuffer.get();
    buffer.setSize(3);
    EXPECT_EQ(buffer.vertexData[0].diffuse, RED);
    EXPECT_EQ(buffer.dxVBuffer.get(), device);
    // A new size drops the device buffer at once, and the next draw makes one that fits. The
    // vertices have to be filled in again before that.
    buffer.setSize(5);
    EXPECT_EQ(buffer.vertices, 5);
    EXPECT_EQ(buffer.dxVBuffer, nullptr);
    std::fill_n(buffer.vertexData.get(), 5, Vertex{1, 2, 3, RED, 4, 5});
    buffer.draw(nullptr, PRIMITIVE_TRIANGLELIST, 0, -1);
    D3DVERTEXBUFFER_DESC description;
    buffer.dxVBuffer->getDesc(description);
    // A vertex takes 24 bytes: three floats of position, a 32-bit colour and two floats of texture
    // coordinates.
    EXPECT_EQ(description.Size, 5u * 24u);
    EXPECT_EQ(description.FVF, D3DFVF_RYXVERTEX);
    buffer.setSize(0);
    EXPECT_EQ(buffer.dxVBuffer, nullptr);
    EXPECT_EQ(buffer.vertexData, nullptr);
}

TEST_F(VertexBufferTest, UnknownPrimitiveTypeIsFatal) {
    VertexBuffer quad;
    fillQuad(quad, 0, 40, 40, 0, RED);
    // An unknown type must stop the program rather than draw nothing, and the message names both
    // the code and the function.
    const std::string text = wideToUtf8(fatalTextOf([&] { quad.draw(nullptr, 6, 0, -1); }));
    EXPECT_NE(text.find("Error: Unknown primitive type 6\n Function: VertexBuffer::draw"), std::string::npos);
}

TEST_F(VertexBufferTest, DebugOverlaysDrawATranslucentCopyAndAnOutlineWithoutCountingTheirUploads) {
    const auto texture = makeTexture(64, [](int, int) { return BLACK; });
    VertexBuffer quad;
    // Corners on pixel centres, so that the outline lies on whole pixels.
    fillQuad(quad, 0.5f, 39.5f, 39.5f, 0.5f, WHITE);
    // These two bits turn on both overlays, so one call draws the quad three times: itself, the
    // translucent copy and the outline.
    test.engine->debugLevel = 0x40 | 0x08;
    test.engine->stats.vertexBufferWrites = 0;
    test.engine->stats.vertices = 0;
    quad.draw(texture.get(), PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_EQ(test.engine->stats.vertexBufferWrites, 0);
    // Three draws of four vertices count as 12, although the overlays' uploads are left out of the
    // writes. The colour in vertexData must be white again afterwards.
    EXPECT_EQ(test.engine->stats.vertices, 12);
    EXPECT_EQ(quad.vertexData[0].diffuse, WHITE);
    // The texture is black, so the grey here comes from the copy alone: a quarter of 0xFF is about
    // 0x40.
    EXPECT_TRUE(colorNear(pixelAtWorld(5, 20), 0xFF404040, 2)) << "a quarter white over black";
    EXPECT_TRUE(colorNear(pixelAtWorld(20, 39), WHITE)) << "outline in the first colour";
}

TEST(VertexBufferHeadless, KeepsVerticesWithoutADeviceAndDrawsNothing) {
    HeadlessRyx engine;
    VertexBuffer buffer(4);
    EXPECT_EQ(buffer.vertices, 4);
    EXPECT_EQ(buffer.dxVBuffer, nullptr);
    buffer.vertexData[0] = {0, 0, 0, RED, 0, 0};
    // With a device an upload counts as a write even before the device buffer exists. Without one,
    // neither the upload nor the draw changes the statistics.
    buffer.upload();
    buffer.draw(nullptr, PRIMITIVE_TRIANGLESTRIP, 0, -1);
    EXPECT_EQ(engine->stats.vertices, 0);
    EXPECT_EQ(engine->stats.vertexBufferWrites, 0);
}

} // namespace
