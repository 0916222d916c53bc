/*
 * Runs the Direct3D and audio layers in headless mode, which needs no window or sound device. The
 * fixture switches the mode on, creates Direct3D and then a device, and undoes this in reverse.
 * Draws, clears and presents are counted in a draw log shared by the whole process, which also
 * keeps details of draws and clears while its recording flag is set. The audio test has no fixture
 * and so switches the mode on and off itself.
 */
#include "support/TestVertex.h"

#include <ryx/platform/Audio.h>
#include <ryx/platform/AudioBackend.h>
#include <ryx/platform/Direct3D.h>
#include <ryx/platform/Direct3DDevice.h>
#include <ryx/platform/Direct3DTexture.h>
#include <ryx/platform/Direct3DVertexBuffer.h>
#include <ryx/platform/Headless.h>
#include <ryx/platform/ResultCodes.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace platform;

class HeadlessDeviceTest : public testing::Test {
  protected:
    void SetUp() override {
        setHeadlessPlatform(true);
        // The log outlives each test, so counts left from earlier ones would spoil the exact
        // numbers checked below.
        resetHeadlessDrawLog();
        direct3D = Direct3D::create(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        parameters.Windowed = true;
        ASSERT_EQ(direct3D->createDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr,
                                         D3DCREATE_HARDWARE_VERTEXPROCESSING, parameters, device),
                  D3D_OK);
    }

    void TearDown() override {
        // The device goes before the Direct3D object that created it, and both go while headless
        // mode is still on.
        device.reset();
        direct3D.reset();
        headlessDrawLog().bRecording = false;
        resetHeadlessDrawLog();
        setHeadlessPlatform(false);
    }

    // Builds four vertices in triangle strip order, enough for two triangles. All share one colour
    // and the first has x = 1, which is what the draw log is later checked against.
    std::unique_ptr<Direct3DVertexBuffer> quad(uint32_t colour) {
        std::unique_ptr<Direct3DVertexBuffer> buffer;
        EXPECT_EQ(device->createVertexBuffer(4 * sizeof(Vertex), 0, RYX_VERTEX_FVF, D3DPOOL_MANAGED, buffer),
                  D3D_OK);
        void* data = nullptr;
        // An offset and size of 0 lock the whole buffer.
        buffer->lock(0, 0, &data, 0);
        const Vertex vertices[4] = {{1, 2, 3, colour, 0, 0},
                                    {4, 2, 3, colour, 1, 0},
                                    {1, 5, 3, colour, 0, 1},
                                    {4, 5, 3, colour, 1, 1}};
        std::memcpy(data, vertices, sizeof vertices);
        buffer->unlock();
        return buffer;
    }

    std::unique_ptr<Direct3D> direct3D;
    std::unique_ptr<Direct3DDevice> device;
    D3DPRESENT_PARAMETERS parameters;
};

TEST_F(HeadlessDeviceTest, TheAdapterOffersTheOneFieldSizedMode) {
    ASSERT_EQ(direct3D->getAdapterModeCount(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8), 1u);
    D3DDISPLAYMODE mode;
    ASSERT_EQ(direct3D->enumAdapterModes(D3DADAPTER_DEFAULT, D3DFMT_X8R8G8B8, 0, mode), D3D_OK);
    EXPECT_EQ(mode.Width, HEADLESS_WIDTH);
    EXPECT_EQ(mode.Height, HEADLESS_HEIGHT);
    // The fixture sets no back buffer size, so these values were filled in by the device.
    EXPECT_EQ(device->getPresentParameters().BackBufferWidth, HEADLESS_WIDTH);
    EXPECT_EQ(device->getPresentParameters().BackBufferHeight, HEADLESS_HEIGHT);
}

TEST_F(HeadlessDeviceTest, StatesAreKeptAndDrawsCountedAndRecordedOnRequest) {
    device->setFVF(RYX_VERTEX_FVF);
    EXPECT_EQ(device->setRenderState(D3DRS_ALPHABLENDENABLE, 1), D3D_OK);
    uint32_t value = 0;
    device->getRenderState(D3DRS_ALPHABLENDENABLE, value);
    EXPECT_EQ(value, 1u);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // _41 is the x translation; 7 is an easily recognised value to find again in the recorded
    // draw.
    world._41 = 7.0f;
    device->setTransform(D3DTS_WORLD, world);
    const auto buffer = quad(0x80FF0000u);
    device->setStreamSource(0, buffer.get(), 0, sizeof(Vertex));
    device->beginScene();
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000080u, 1.0f, 0);
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    // The draw and clear before this point are counted but not recorded.
    headlessDrawLog().bRecording = true;
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2), D3D_OK);
    device->clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    // A strip of 3 triangles needs 3 + 2 = 5 vertices and the buffer holds 4, so the draw is
    // refused and must not be counted.
    EXPECT_EQ(device->drawPrimitive(D3DPT_TRIANGLESTRIP, 0, 3), D3DERR_INVALIDCALL);
    device->endScene();
    EXPECT_EQ(device->present(), D3D_OK);

    const HeadlessDrawLog& log = headlessDrawLog();
    EXPECT_EQ(log.drawCalls, 2u);
    EXPECT_EQ(device->getDrawCallCount(), 2u);
    EXPECT_EQ(log.clears, 2u);
    EXPECT_EQ(log.presents, 1u);
    // One draw and one clear followed the start of recording, kept in the order they were made.
    ASSERT_EQ(log.draws.size(), 2u);
    EXPECT_FALSE(log.draws[0].bClear);
    EXPECT_EQ(log.draws[0].primitiveCount, 2u);
    EXPECT_EQ(log.draws[0].color, 0x80FF0000u);
    // The position is recorded as stored in the buffer: with the world matrix applied it would be
    // 1 + 7 = 8.
    EXPECT_FLOAT_EQ(log.draws[0].x, 1.0f);
    EXPECT_FLOAT_EQ(log.draws[0].world._41, 7.0f);
    EXPECT_TRUE(log.draws[1].bClear);
    EXPECT_EQ(log.draws[1].clearColor, 0xFF000000u);
}

TEST_F(HeadlessDeviceTest, TexturesHaveSizesAndNoPixels) {
    std::unique_ptr<Direct3DTexture> texture;
    ASSERT_EQ(device->createTexture(256, 128, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, texture), D3D_OK);
    D3DSURFACE_DESC desc;
    texture->getLevelDesc(0, desc);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 128u);
    D3DLOCKED_RECT locked;
    ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), D3D_OK);
    // A locked level must offer at least one full row of writable memory, 256 * 4 = 1024 bytes,
    // yet the next lock reads 0 because the write is not kept.
    std::memset(locked.pBits, 0xFF, 256 * 4);
    EXPECT_EQ(texture->unlockRect(0), D3D_OK);
    ASSERT_EQ(texture->lockRect(0, locked, nullptr, 0), D3D_OK);
    EXPECT_EQ(static_cast<const uint32_t*>(locked.pBits)[0], 0u);
    texture->unlockRect(0);
    const std::vector<uint32_t> source(4, 0xFFFFFFFFu);
    const D3DRECT rect{0, 0, 2, 2};
    // The pitch of 8 bytes is one row of two 4-byte pixels, so the four source pixels fill the 2 x
    // 2 rectangle.
    EXPECT_EQ(texture->loadFromMemory(&rect, source.data(), D3DFMT_A8R8G8B8, 8, rect), D3D_OK);

    std::vector<uint32_t> frame(HEADLESS_WIDTH * HEADLESS_HEIGHT, 0);
    ASSERT_EQ(device->readBackBuffer(frame.data(), HEADLESS_WIDTH * 4), D3D_OK);
    // The frame started as zeros, so opaque black in the last pixel shows that the copy reached
    // the end.
    EXPECT_EQ(frame.back(), 0xFF000000u);
    // The texture outlives its device without touching it.
    device.reset();
    EXPECT_EQ(texture->device(), nullptr);
}

TEST(HeadlessAudioTest, OnlyTheSilentDeviceOpens) {
    setHeadlessPlatform(true);
    AudioDeviceInfo info;
    EXPECT_FALSE(audioGetDeviceInfo(1, info));
    ASSERT_TRUE(audioInit(AUDIO_SILENT_DEVICE, 22050, 0));
    EXPECT_TRUE(audioStop());
    EXPECT_TRUE(audioFree());
    setHeadlessPlatform(false);
    setAudioBackend(nullptr);
}

} // namespace
