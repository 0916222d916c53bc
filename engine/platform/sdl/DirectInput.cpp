/*
 * Offers a DirectInput-style interface on top of SDL: one keyboard that is there without being
 * listed, and the controllers SDL reports. enumDevices hands out a guid holding a controller's
 * instance id, and createDevice turns that id back into SDL's current device index to open it.
 */
#include "ryx/platform/DirectInput.h"

#include "JoystickDevice.h"
#include "KeyboardDevice.h"
#include "ryx/platform/ResultCodes.h"

#include "ryx/platform/Headless.h"

#include <SDL2/SDL.h>

namespace platform {
namespace {

// The device index of an attached controller by its instance id; -1 when it is gone.
int deviceIndexOf(SDL_JoystickID instance) {
    // Device indices shift as controllers come and go, while an instance id stays with one
    // connection. The index is therefore looked up afresh and not kept.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
            return index;
        }
    }
    return -1;
}

std::string controllerName(int deviceIndex) {
    const char* name = SDL_JoystickNameForIndex(deviceIndex);
    return name ? name : "Controller";
}

} // namespace

// Holds SDL's joystick subsystem while it lives. Without it (no joystick support) the keyboard still
// works and no controller is listed.
struct DirectInput::Impl {
    bool bJoysticks = false;

    // The headless platform has the keyboard only.
    Impl() : bJoysticks(!isHeadlessPlatform() && SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0) {}
    ~Impl() {
        if (bJoysticks) {
            // SDL counts subsystem starts, so this gives back only the one made by the
            // constructor.
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        }
    }
};

int32_t DirectInput::create(uint32_t version, std::unique_ptr<DirectInput>& directInput) {
    if (version != DIRECTINPUT_VERSION) {
        return E_INVALIDARG;
    }
    directInput.reset(new DirectInput(std::make_unique<Impl>()));
    return S_OK;
}

DirectInput::DirectInput(std::unique_ptr<Impl> impl) : pImpl(std::move(impl)) {}

DirectInput::~DirectInput() = default;

int32_t DirectInput::createDevice(const DeviceGuid& guid, std::unique_ptr<DirectInputDevice>& device) {
    if (guid == GUID_SysKeyboard) {
        device = std::make_unique<KeyboardDevice>();
        return S_OK;
    }
    // A guid of another kind, a missing joystick subsystem and an unplugged controller all end as
    // -1, and so as DIERR_DEVICENOTREG.
    const int index =
        (guid.kind == DeviceGuid::JOYSTICK && pImpl->bJoysticks) ? deviceIndexOf(guid.instance) : -1;
    std::unique_ptr<JoystickDevice> joystick = index >= 0 ? JoystickDevice::open(index) : nullptr;
    if (!joystick) {
        return DIERR_DEVICENOTREG;
    }
    device = std::move(joystick);
    return S_OK;
}

int32_t DirectInput::enumDevices(uint32_t deviceClass, EnumDevicesCallback callback, void* context,
                                 uint32_t) {
    if (!callback) {
        return E_INVALIDARG;
    }
    if (deviceClass != DI8DEVCLASS_GAMECTRL || !pImpl->bJoysticks) {
        return S_OK;
    }
    // Lets SDL notice controllers plugged in or removed since the last update before they are
    // counted.
    SDL_JoystickUpdate();
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        DeviceInstance instance;
        instance.guidInstance = {DeviceGuid::JOYSTICK, SDL_JoystickGetDeviceInstanceID(index)};
        instance.instanceName = controllerName(index);
        instance.productName = instance.instanceName;
        // The instance lives for one pass of the loop, so the callback must copy what it wants to
        // keep.
        if (callback(&instance, context) == DIENUM_STOP) {
            break;
        }
    }
    return S_OK;
}

} // namespace platform
