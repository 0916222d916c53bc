#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

// Stand-ins for DirectInput 8: the system keyboard as a 256-byte table of scan codes (set 1, extended
// keys + 0x80) and the attached game controllers, each polled through a device that must be acquired
// and that loses its acquisition while its window is not in the foreground.
namespace platform {

class Window;

constexpr uint32_t DIRECTINPUT_VERSION = 0x0800;

// Cooperative levels.
constexpr uint32_t DISCL_EXCLUSIVE = 0x1;
constexpr uint32_t DISCL_NONEXCLUSIVE = 0x2;
constexpr uint32_t DISCL_FOREGROUND = 0x4;
constexpr uint32_t DISCL_BACKGROUND = 0x8;

// Device enumeration.
constexpr uint32_t DI8DEVCLASS_GAMECTRL = 4;
constexpr uint32_t DIEDFL_ATTACHEDONLY = 0x1;
constexpr int DIENUM_STOP = 0;
constexpr int DIENUM_CONTINUE = 1;

// Offsets of the axes in DIJOYSTATE, for setAxisRange.
constexpr uint32_t DIJOFS_X = 0;
constexpr uint32_t DIJOFS_Y = 4;
constexpr uint32_t DIJOFS_Z = 8;
constexpr uint32_t DIJOFS_RX = 12;
constexpr uint32_t DIJOFS_RY = 16;
constexpr uint32_t DIJOFS_RZ = 20;
constexpr uint32_t DIJOFS_SLIDER0 = 24;
constexpr uint32_t DIJOFS_SLIDER1 = 28;

// A byte of the keyboard table or a button byte is down when this bit is set.
constexpr uint8_t KEY_DOWN_BIT = 0x80;
// A point-of-view hat that is not pressed.
constexpr uint32_t POV_CENTERED = 0xFFFFFFFFu;
constexpr int JOYSTICK_POV_COUNT = 4;
constexpr int JOYSTICK_BUTTON_COUNT = 32;

// Scan codes of the keys the engine itself names.
constexpr uint8_t DIK_ESCAPE = 0x01;
constexpr uint8_t DIK_TAB = 0x0F;
constexpr uint8_t DIK_RETURN = 0x1C;
constexpr uint8_t DIK_LCONTROL = 0x1D;
constexpr uint8_t DIK_A = 0x1E;
constexpr uint8_t DIK_S = 0x1F;
constexpr uint8_t DIK_LSHIFT = 0x2A;
constexpr uint8_t DIK_RSHIFT = 0x36;
constexpr uint8_t DIK_LMENU = 0x38;
constexpr uint8_t DIK_SPACE = 0x39;
constexpr uint8_t DIK_F9 = 0x43;
constexpr uint8_t DIK_F10 = 0x44;
constexpr uint8_t DIK_F11 = 0x57;
constexpr uint8_t DIK_RCONTROL = 0x9D;
constexpr uint8_t DIK_RMENU = 0xB8;
constexpr uint8_t DIK_UP = 0xC8;
constexpr uint8_t DIK_LEFT = 0xCB;
constexpr uint8_t DIK_RIGHT = 0xCD;
constexpr uint8_t DIK_DOWN = 0xD0;

using KeyboardState = std::array<uint8_t, 256>;

// The state of a game controller. Axes run over the range set for them (0 to 65535 until set); hats
// in hundredths of a degree clockwise from up, POV_CENTERED when not pressed; buttons 0x80 or 0.
struct DIJOYSTATE {
    int32_t lX = 0;
    int32_t lY = 0;
    int32_t lZ = 0;
    int32_t lRx = 0;
    int32_t lRy = 0;
    int32_t lRz = 0;
    std::array<int32_t, 2> rglSlider{};
    std::array<uint32_t, JOYSTICK_POV_COUNT> rgdwPOV{};
    std::array<uint8_t, JOYSTICK_BUTTON_COUNT> rgbButtons{};
};

// The layout a device's state is read in.
enum class DeviceDataFormat { None, Keyboard, Joystick };
constexpr DeviceDataFormat c_dfDIKeyboard = DeviceDataFormat::Keyboard;
constexpr DeviceDataFormat c_dfDIJoystick = DeviceDataFormat::Joystick;

// Names a device: the system keyboard or one attached controller.
struct DeviceGuid {
    enum Kind : uint32_t { KEYBOARD = 1, JOYSTICK = 2 };
    uint32_t kind = 0;
    int32_t instance = 0;
    bool operator==(const DeviceGuid&) const = default;
};
constexpr DeviceGuid GUID_SysKeyboard{DeviceGuid::KEYBOARD, 0};

// One enumerated controller; names in UTF-8.
struct DeviceInstance {
    DeviceGuid guidInstance;
    std::string instanceName;
    std::string productName;
};

// A keyboard or controller. Results are the documented DirectInput codes (ResultCodes.h).
class DirectInputDevice {
  public:
    virtual ~DirectInputDevice() = default;

    // A foreground device is readable only while the window has the input focus; without a window
    // it is always readable.
    virtual int32_t setCooperativeLevel(Window* window, uint32_t flags) = 0;
    virtual int32_t setDataFormat(DeviceDataFormat format) = 0;
    // DIPROP_RANGE of one axis by its offset; controllers only.
    virtual int32_t setAxisRange(uint32_t axisOffset, int32_t minimum, int32_t maximum) = 0;
    // DIERR_OTHERAPPHASPRIO while a foreground device's window is not in front.
    virtual int32_t acquire() = 0;
    virtual int32_t unacquire() = 0;
    // Takes the controller's latest state from the system.
    virtual int32_t poll() = 0;
    // DIERR_NOTACQUIRED before acquire; DIERR_INPUTLOST once the window left the foreground (the
    // device is then unacquired); E_INVALIDARG when the data format is another one.
    virtual int32_t getDeviceState(KeyboardState& state) = 0;
    virtual int32_t getDeviceState(DIJOYSTATE& state) = 0;
};

// Called once per enumerated controller; returns DIENUM_CONTINUE or DIENUM_STOP.
using EnumDevicesCallback = int (*)(const DeviceInstance* instance, void* context);

class DirectInput {
  public:
    struct Impl;

    // DirectInput8Create: E_INVALIDARG for another version.
    static int32_t create(uint32_t version, std::unique_ptr<DirectInput>& directInput);
    ~DirectInput();
    DirectInput(const DirectInput&) = delete;
    DirectInput& operator=(const DirectInput&) = delete;

    // DIERR_DEVICENOTREG for a controller that is no longer attached.
    int32_t createDevice(const DeviceGuid& guid, std::unique_ptr<DirectInputDevice>& device);
    // Lists the attached controllers of the class in the system's order.
    int32_t enumDevices(uint32_t deviceClass, EnumDevicesCallback callback, void* context, uint32_t flags);

  private:
    explicit DirectInput(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> pImpl;
};

// Test hooks: set a byte of the keyboard table as a key press or release would, or release every key.
void injectKeyboardKey(uint8_t scanCode, bool bDown);
void releaseAllKeyboardKeys();

} // namespace platform
