#pragma once
#include "D3DTypes.h"
#include "D3DXMath.h"

#include <cstdint>
#include <vector>

namespace platform {

class Direct3DTexture;

// The headless platform for tools, harnesses and benchmarks: no window system, an adapter with the one
// 800 by 480 mode, a device that keeps every state and counts its draws without drawing (textures keep
// their sizes and no pixels), and only the silent audio device. Chosen before the engine starts its
// device and audio; a window may then be null.
void setHeadlessPlatform(bool bHeadless);
bool isHeadlessPlatform();

inline constexpr uint32_t HEADLESS_WIDTH = 800;
inline constexpr uint32_t HEADLESS_HEIGHT = 480;

// One draw call or clear of the headless device, as recorded on request.
struct HeadlessDraw {
    bool bClear = false;
    D3DCOLOR clearColor = 0;
    D3DPRIMITIVETYPE type = D3DPT_TRIANGLESTRIP;
    uint32_t primitiveCount = 0;
    const Direct3DTexture* texture = nullptr;
    // The world transform and the first vertex (position and colour) of the call.
    D3DXMATRIX world;
    float x = 0;
    float y = 0;
    float z = 0;
    D3DCOLOR color = 0;
};

// What the headless devices drew: draw calls and clears since the start or the last reset, and the
// calls themselves while recording is on.
struct HeadlessDrawLog {
    uint64_t drawCalls = 0;
    uint64_t clears = 0;
    uint64_t presents = 0;
    bool bRecording = false;
    std::vector<HeadlessDraw> draws;
};

HeadlessDrawLog& headlessDrawLog();
void resetHeadlessDrawLog();

} // namespace platform
