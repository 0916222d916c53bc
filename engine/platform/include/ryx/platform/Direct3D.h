#pragma once
#include "D3DCaps.h"
#include "D3DTypes.h"

#include <cstdint>
#include <memory>

namespace platform {

class Direct3DDevice;
class Window;

// The Direct3D 9-style object: the one adapter (the primary display), its modes and capabilities,
// and device creation.
class Direct3D {
  public:
    struct Impl;

    // Null when sdkVersion is not D3D_SDK_VERSION or the video system cannot start.
    static std::unique_ptr<Direct3D> create(uint32_t sdkVersion);
    ~Direct3D();
    Direct3D(const Direct3D&) = delete;
    Direct3D& operator=(const Direct3D&) = delete;

    uint32_t getAdapterCount() const;
    // The display's modes in that format, smallest first; modes of size 0 and of formats without a
    // Direct3D equivalent are left out.
    uint32_t getAdapterModeCount(uint32_t adapter, D3DFORMAT format) const;
    int32_t enumAdapterModes(uint32_t adapter, D3DFORMAT format, uint32_t mode,
                             D3DDISPLAYMODE& displayMode) const;
    int32_t getAdapterDisplayMode(uint32_t adapter, D3DDISPLAYMODE& displayMode) const;
    int32_t getAdapterIdentifier(uint32_t adapter, uint32_t flags, D3DADAPTER_IDENTIFIER9& identifier) const;
    // D3DERR_NOTAVAILABLE when no OpenGL 3.3 core context can be made.
    int32_t getDeviceCaps(uint32_t adapter, D3DDEVTYPE type, D3DCAPS9& caps) const;
    // The device draws into the focus window, which it makes full screen (the desktop's mode, borderless)
    // when the parameters ask for it.
    int32_t createDevice(uint32_t adapter, D3DDEVTYPE type, Window* focusWindow, uint32_t behaviorFlags,
                         D3DPRESENT_PARAMETERS& parameters, std::unique_ptr<Direct3DDevice>& device);

  private:
    explicit Direct3D(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> pImpl;
};

} // namespace platform
