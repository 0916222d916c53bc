/*
 * Checks how a texture chooses its device size, converts pixel rectangles to UV coordinates, and
 * appears on and leaves the device. Construction settles the sizes, while the device texture is
 * made by the first bind(). It goes away when the engine freezes, or in a purge once some frames
 * have passed without a bind. The engine's frame counter decides what counts as recent, and the
 * test sets it by hand.
 */
#include "Texture.h"
#include "FatalErrorCapture.h"
#include "GraphicsTestSupport.h"
#include "StringUtils.h"

#include <gtest/gtest.h>

namespace {

struct SizeCase {
    int hq2x;
    int flags;
    int requestedWidth;
    int requestedHeight;
    int realWidth;
    int realHeight;
};

TEST(Texture, DeviceSizeRoundsUpToTheSimulatedLimitAndIsCapped) {
    HeadlessRyx engine;
    // Sizes round up to a multiple of 256 and are then capped at 256 times hq2x, or 512 times hq2x
    // with the flag. At hq2x 2 with the flag, 600 becomes 768, while 2000 is cut to 1024.
    const SizeCase cases[] = {
        {1, 0, 100, 300, 256, 256}, {1, Texture::FLAG_ALLOW_512, 100, 300, 256, 512},
        {1, 0, 256, 256, 256, 256}, {1, 0, 257, 1, 256, 256},
        {2, 0, 100, 300, 256, 512}, {2, Texture::FLAG_ALLOW_512, 600, 2000, 768, 1024},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.requestedWidth << "x" << c.requestedHeight << " hq2x " << c.hq2x);
        engine->hq2x = c.hq2x;
        Texture texture(1, 1, 0);
        texture.createEmptyTexture(c.requestedWidth, c.requestedHeight, c.flags, true);
        EXPECT_EQ(texture.realWidth, c.realWidth);
        EXPECT_EQ(texture.realHeight, c.realHeight);
        // The nominal width takes the scale out again: 768 at hq2x 2 is 384.
        EXPECT_EQ(texture.width, c.realWidth / c.hq2x);
        EXPECT_EQ(texture.dxTexture, nullptr);
    }
}

TEST(Texture, UVRectIsMeasuredAgainstTheNominalSize) {
    HeadlessRyx engine;
    engine->hq2x = 1;
    Texture texture(128, 128, 0);
    texture.width = 128;
    texture.height = 128;
    // Fractions of the nominal 128: the third value is 32 / 128 = 0.25 and the fourth 64 / 128 =
    // 0.5, so the last two arguments come back in swapped order.
    const auto uv = texture.getUVRect(0, 0, 64, 32);
    EXPECT_FLOAT_EQ(uv[0], 0.0f);
    EXPECT_FLOAT_EQ(uv[1], 0.0f);
    EXPECT_FLOAT_EQ(uv[2], 0.25f);
    EXPECT_FLOAT_EQ(uv[3], 0.5f);
}

TEST(Texture, SizeLargerThanTheDeviceTextureIsFatal) {
    HeadlessRyx engine;
    // Without the flag 600 is above the cap, so the rounded size cannot hold it and the
    // constructor stops.
    const std::string text = wideToUtf8(fatalTextOf([] { Texture texture(600, 10, 0); }));
    EXPECT_NE(text.find("Statement: realWidth >= requestedWidth"), std::string::npos);
}

TEST(Texture, BindLoadsOnFirstUseCountsOncePerFrameAndLosingTheDeviceFreesIt) {
    GraphicsTestEngine test(windowedConfig(200));
    test.engine->hq2x = 1;
    // The byte count is shared by all textures, so the test compares differences.
    const int64_t bytesBefore = Texture::deviceBytes;
    Texture texture(64, 32, 0);
    EXPECT_EQ(texture.dxTexture, nullptr);
    test.engine->frameCounter = 1;
    test.engine->statTexturesUsed = 0;
    test.engine->statTexturePixelsUsed = 0;
    // Ten binds in one frame count as one texture, with the pixels of its 256 x 256 device size
    // and not of the 64 x 32 asked for.
    for (int i = 0; i < 10; ++i) {
        texture.bind();
    }
    ASSERT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(test.engine->statTexturesUsed, 1);
    EXPECT_EQ(test.engine->statTexturePixelsUsed, 256 * 256);
    EXPECT_EQ(Texture::deviceBytes - bytesBefore, 256 * 256 * 4);

    // A pause keeps the device texture; the step from paused to frozen frees it.
    texture.onRYXmodeChange(MODE_OK, MODE_PAUSED);
    EXPECT_NE(texture.dxTexture, nullptr);
    texture.onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(texture.dxTexture, nullptr);
    EXPECT_EQ(Texture::deviceBytes, bytesBefore);

    test.engine->frameCounter = 2;
    texture.bind();
    EXPECT_NE(texture.dxTexture, nullptr);
    EXPECT_EQ(test.engine->statTexturesUsed, 2);
    // The last bind was in frame 2, so a purge in that same frame spares the texture and one in
    // frame 4 frees it.
    texture.onPurge();
    EXPECT_NE(texture.dxTexture, nullptr);
    test.engine->frameCounter = 4;
    texture.onPurge();
    EXPECT_EQ(texture.dxTexture, nullptr);
}

} // namespace
