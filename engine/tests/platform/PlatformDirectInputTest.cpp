/*
 * Tests the DirectInput layer built on SDL: the translation of SDL scancodes, keyboards fed by
 * injected keys or a window's message loop, and game controllers simulated as SDL virtual
 * joysticks. The device tests follow one path: create DirectInput, create a device from a GUID,
 * set its data format, acquire it, then read its state. Failures are checked at each stage, since
 * a device refuses reads until acquired and can lose its acquisition later. Pressed keys live in a
 * table outside the device objects, so the tests that press keys release them before they end.
 */
#include "platform/sdl/ScancodeMap.h"
#include "platform/sdl/WindowImpl.h"
#include "support/VideoTestSupport.h"

#include <ryx/platform/DirectInput.h>
#include <ryx/platform/ResultCodes.h>
#include <ryx/platform/Window.h>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <vector>

namespace {

using platform::DirectInput;
using platform::DirectInputDevice;

constexpr uint32_t FOREGROUND_SHARED = platform::DISCL_FOREGROUND | platform::DISCL_NONEXCLUSIVE;

// gtest's ASSERT macros work only in functions returning void, so a failure is recorded with
// EXPECT and whatever pointer resulted is still returned.
std::unique_ptr<DirectInput> createDirectInput() {
    std::unique_ptr<DirectInput> directInput;
    EXPECT_EQ(DirectInput::create(platform::DIRECTINPUT_VERSION, directInput), S_OK);
    return directInput;
}

// Returns a configured keyboard that is not yet acquired, because the callers check the result of
// acquire() themselves. A null window is accepted and leaves the device with no window to follow.
std::unique_ptr<DirectInputDevice> createKeyboard(DirectInput& directInput, platform::Window* window) {
    std::unique_ptr<DirectInputDevice> keyboard;
    EXPECT_EQ(directInput.createDevice(platform::GUID_SysKeyboard, keyboard), S_OK);
    EXPECT_EQ(keyboard->setCooperativeLevel(window, FOREGROUND_SHARED), S_OK);
    EXPECT_EQ(keyboard->setDataFormat(platform::c_dfDIKeyboard), S_OK);
    return keyboard;
}

SDL_Event windowEvent(platform::Window& window, SDL_WindowEventID id) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    // The ID must be that of this window, as it is what ties the event to it.
    event.window.windowID = window.impl().windowId;
    event.window.event = id;
    return event;
}

// Lets the window's message loop take the event, as it takes every system event.
void takeEvent(platform::Window& window, SDL_Event event) {
    SDL_PushEvent(&event);
    platform::WindowMessage message;
    int exitCode = 0;
    // Drains the whole queue, since SDL may have queued events of its own ahead of the pushed one.
    // On return the event has therefore been handled.
    while (window.peekMessage()) {
        window.getMessage(message, exitCode);
    }
}

// Extended keys are their plain counterpart plus 128: right Ctrl is 29 + 128 = 157 and keypad
// Enter is 28 + 128 = 156. The last three rows pin down the fallback: a key without a code, the
// unknown key and the value one past SDL's last scancode all give 0.
TEST(PlatformScancodeMap, KeysGetTheirSetOneCodesWithExtendedKeysAbove0x80) {
    const struct {
        SDL_Scancode scancode;
        uint8_t code;
    } cases[] = {
        {SDL_SCANCODE_ESCAPE, 1},     {SDL_SCANCODE_TAB, 15},    {SDL_SCANCODE_RETURN, 28},
        {SDL_SCANCODE_LCTRL, 29},     {SDL_SCANCODE_S, 31},      {SDL_SCANCODE_LSHIFT, 42},
        {SDL_SCANCODE_RSHIFT, 54},    {SDL_SCANCODE_LALT, 56},   {SDL_SCANCODE_SPACE, 57},
        {SDL_SCANCODE_F9, 67},        {SDL_SCANCODE_F10, 68},    {SDL_SCANCODE_F11, 87},
        {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
        {SDL_SCANCODE_RALT, 184},     {SDL_SCANCODE_UP, 200},    {SDL_SCANCODE_LEFT, 203},
        {SDL_SCANCODE_RIGHT, 205},    {SDL_SCANCODE_DOWN, 208},  {SDL_SCANCODE_DELETE, 211},
        {SDL_SCANCODE_F16, 0},        {SDL_SCANCODE_UNKNOWN, 0}, {SDL_NUM_SCANCODES, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::scanCodeFromSdl(c.scancode), c.code) << c.scancode;
    }
}

TEST(PlatformDirectInput, OnlyItsOwnVersionIsCreated) {
    std::unique_ptr<DirectInput> directInput;
    EXPECT_EQ(DirectInput::create(0x0700, directInput), E_INVALIDARG);
    // A refused version must also leave the caller's pointer empty.
    EXPECT_EQ(directInput, nullptr);
}

TEST(PlatformDirectInput, KeyboardWithoutWindowReadsInjectedKeysOnceAcquired) {
    auto directInput = createDirectInput();
    auto keyboard = createKeyboard(*directInput, nullptr);
    platform::KeyboardState state{};
    EXPECT_EQ(keyboard->getDeviceState(state), DIERR_NOTACQUIRED);
    ASSERT_EQ(keyboard->acquire(), S_OK);
    // Acquiring twice is harmless and answers S_FALSE, which still counts as success.
    EXPECT_EQ(keyboard->acquire(), S_FALSE);

    platform::injectKeyboardKey(platform::DIK_RCONTROL, true);
    // A goes down and up before any read. The press is latched, so the first read gives 0x80 and
    // the second 0, while right Ctrl, still held, gives 0x80 both times.
    platform::injectKeyboardKey(platform::DIK_A, true);
    platform::injectKeyboardKey(platform::DIK_A, false);
    ASSERT_EQ(keyboard->getDeviceState(state), S_OK);
    EXPECT_EQ(state[platform::DIK_RCONTROL], 0x80);
    EXPECT_EQ(state[platform::DIK_A], 0x80) << "a press between two reads reads as down once";
    ASSERT_EQ(keyboard->getDeviceState(state), S_OK);
    EXPECT_EQ(state[platform::DIK_RCONTROL], 0x80);
    EXPECT_EQ(state[platform::DIK_A], 0);
    // The device is acquired and working here; the call fails only because the keyboard format was
    // set and a joystick state is asked for.
    platform::DIJOYSTATE wrongFormat;
    EXPECT_EQ(keyboard->getDeviceState(wrongFormat), E_INVALIDARG);

    // The injected keys belong to no device, so without this right Ctrl would still be down for
    // whatever reads the keyboard next.
    platform::releaseAllKeyboardKeys();
    ASSERT_EQ(keyboard->getDeviceState(state), S_OK);
    EXPECT_EQ(state[platform::DIK_RCONTROL], 0);
}

// The window's message loop feeds the keyboard table; a foreground device reads only while the
// window is in front, and must be acquired again after it came back.
TEST(PlatformDirectInput, ForegroundKeyboardFollowsTheWindow) {
    useOffscreenVideoByDefault();
    auto window = platform::Window::create("Frostvale", 50, 50, 100, 100);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    auto directInput = createDirectInput();
    auto keyboard = createKeyboard(*directInput, window.get());
    // The window exists but has not been brought to the front, so a foreground device cannot be
    // acquired yet.
    EXPECT_EQ(keyboard->acquire(), DIERR_OTHERAPPHASPRIO);

    window->showInFront();
    ASSERT_EQ(keyboard->acquire(), S_OK);
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.scancode = SDL_SCANCODE_RALT;
    takeEvent(*window, key);
    platform::KeyboardState state{};
    ASSERT_EQ(keyboard->getDeviceState(state), S_OK);
    EXPECT_EQ(state[platform::DIK_RMENU], 0x80);

    // The order of the two reads matters: the first reports the loss and ends the acquisition, so
    // the second finds a device that is simply not acquired.
    takeEvent(*window, windowEvent(*window, SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_EQ(keyboard->getDeviceState(state), DIERR_INPUTLOST);
    EXPECT_EQ(keyboard->getDeviceState(state), DIERR_NOTACQUIRED);
    EXPECT_EQ(keyboard->acquire(), DIERR_OTHERAPPHASPRIO);

    takeEvent(*window, windowEvent(*window, SDL_WINDOWEVENT_RESTORED));
    EXPECT_EQ(keyboard->acquire(), S_OK);
    // The data format survives the loss: only acquire() was repeated, not setDataFormat().
    EXPECT_EQ(keyboard->getDeviceState(state), S_OK);
    platform::releaseAllKeyboardKeys();
}

// A virtual controller attached for the test's lifetime, with a handle to move its controls.
class VirtualJoystick {
  public:
    // Any failure leaves joystick null and instance -1, so tests must check joystick before using
    // the object.
    VirtualJoystick(const char* name, int axes, int buttons, int hats) {
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        // SDL refuses a description whose version does not match.
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = static_cast<Uint16>(axes);
        desc.nbuttons = static_cast<Uint16>(buttons);
        desc.nhats = static_cast<Uint16>(hats);
        desc.name = name;
        deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
        joystick = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
        // Device indexes shift as joysticks come and go, while the instance ID stays the same, so
        // detach() searches by it.
        instance = joystick ? SDL_JoystickInstanceID(joystick) : -1;
    }
    ~VirtualJoystick() {
        detach();
        // SDL counts subsystem initialisations; this balances the one in the constructor and must
        // follow the closing of the joystick.
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // A copy would close the same SDL handle a second time.
    VirtualJoystick(const VirtualJoystick&) = delete;
    VirtualJoystick& operator=(const VirtualJoystick&) = delete;

    // Clearing joystick makes a second call do nothing, so a test can unplug the controller early
    // and leave the destructor to run as usual.
    void detach() {
        if (joystick) {
            SDL_JoystickClose(joystick);
            for (int index = 0; index < SDL_NumJoysticks(); ++index) {
                if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
                    SDL_JoystickDetachVirtual(index);
                }
            }
            joystick = nullptr;
        }
    }

    int deviceIndex = -1;
    SDL_Joystick* joystick = nullptr;
    SDL_JoystickID instance = -1;
};

struct EnumeratedNames {
    std::vector<platform::DeviceInstance> instances;
};

// The context must be the EnumeratedNames given to enumDevices(). Continuing after each device
// lets the caller's size check prove that exactly one was listed.
int collectInstance(const platform::DeviceInstance* instance, void* context) {
    static_cast<EnumeratedNames*>(context)->instances.push_back(*instance);
    return platform::DIENUM_CONTINUE;
}

TEST(PlatformDirectInput, VirtualControllerIsListedAndReadScaled) {
    auto directInput = createDirectInput();
    VirtualJoystick pad("Test Pad", 2, 12, 1);
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();

    EnumeratedNames found;
    ASSERT_EQ(directInput->enumDevices(platform::DI8DEVCLASS_GAMECTRL, collectInstance, &found,
                                       platform::DIEDFL_ATTACHEDONLY),
              S_OK);
    ASSERT_EQ(found.instances.size(), 1u);
    EXPECT_EQ(found.instances[0].instanceName, "Test Pad");
    EXPECT_EQ(found.instances[0].guidInstance.instance, pad.instance);

    std::unique_ptr<DirectInputDevice> device;
    ASSERT_EQ(directInput->createDevice(found.instances[0].guidInstance, device), S_OK);
    EXPECT_EQ(device->setCooperativeLevel(nullptr, FOREGROUND_SHARED), S_OK);
    EXPECT_EQ(device->setDataFormat(platform::c_dfDIKeyboard), E_INVALIDARG);
    EXPECT_EQ(device->setDataFormat(platform::c_dfDIJoystick), S_OK);
    EXPECT_EQ(device->setAxisRange(platform::DIJOFS_X, -1000, 1000), S_OK);
    EXPECT_EQ(device->setAxisRange(platform::DIJOFS_Y, -1000, 1000), S_OK);
    // Axes are named by their offset within the state, and 3 is not where one starts.
    EXPECT_EQ(device->setAxisRange(3, -1000, 1000), E_INVALIDARG);
    EXPECT_EQ(device->poll(), DIERR_NOTACQUIRED);
    ASSERT_EQ(device->acquire(), S_OK);

    const struct {
        Sint16 raw;
        int32_t scaled;
    } axisCases[] = {{-32768, -1000}, {-16384, -500}, {0, 0}, {16384, 500}, {32767, 1000}};
    platform::DIJOYSTATE state;
    for (const auto& c : axisCases) {
        SDL_JoystickSetVirtualAxis(pad.joystick, 0, c.raw);
        // Y mirrors X as -1 - raw because plain negation of -32768 would not fit in a Sint16; this
        // gives 32767. For 16384 it gives -16385, which still scales to -500.
        SDL_JoystickSetVirtualAxis(pad.joystick, 1, static_cast<Sint16>(-1 - c.raw));
        // SDL applies virtual values only at its next joystick update, so each change is polled
        // before it is read.
        ASSERT_EQ(device->poll(), S_OK);
        ASSERT_EQ(device->getDeviceState(state), S_OK);
        EXPECT_EQ(state.lX, c.scaled) << c.raw;
        EXPECT_EQ(state.lY, -c.scaled) << c.raw;
    }
    // An axis the controller lacks rests in the middle of its default range.
    EXPECT_EQ(state.lZ, 32768);

    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_RIGHTUP);
    SDL_JoystickSetVirtualButton(pad.joystick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad.joystick, 11, SDL_PRESSED);
    ASSERT_EQ(device->poll(), S_OK);
    ASSERT_EQ(device->getDeviceState(state), S_OK);
    // Hat directions are in hundredths of a degree clockwise from up, so right-up is 45 * 100 =
    // 4500. The second hat and button 12 do not exist on this pad, whose buttons end at 11, and
    // must read as idle.
    EXPECT_EQ(state.rgdwPOV[0], 4500u);
    EXPECT_EQ(state.rgdwPOV[1], platform::POV_CENTERED);
    EXPECT_EQ(state.rgbButtons[0], 0x80);
    EXPECT_EQ(state.rgbButtons[1], 0);
    EXPECT_EQ(state.rgbButtons[11], 0x80);
    EXPECT_EQ(state.rgbButtons[12], 0);

    SDL_JoystickSetVirtualHat(pad.joystick, 0, SDL_HAT_CENTERED);
    ASSERT_EQ(device->poll(), S_OK);
    ASSERT_EQ(device->getDeviceState(state), S_OK);
    EXPECT_EQ(state.rgdwPOV[0], platform::POV_CENTERED);
}

TEST(PlatformDirectInput, UnpluggedControllerIsLostAndCannotBeOpenedAgain) {
    auto directInput = createDirectInput();
    VirtualJoystick pad("Test Pad", 2, 4, 0);
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    // Built by hand from the SDL instance ID, without enumerating first.
    const platform::DeviceGuid guid{platform::DeviceGuid::JOYSTICK, pad.instance};
    std::unique_ptr<DirectInputDevice> device;
    ASSERT_EQ(directInput->createDevice(guid, device), S_OK);
    ASSERT_EQ(device->setDataFormat(platform::c_dfDIJoystick), S_OK);
    ASSERT_EQ(device->acquire(), S_OK);

    pad.detach();
    platform::DIJOYSTATE state;
    // No poll() comes before this, so the read itself has to notice that the controller is gone.
    EXPECT_EQ(device->getDeviceState(state), DIERR_INPUTLOST);
    EXPECT_EQ(device->acquire(), DIERR_UNPLUGGED);
    std::unique_ptr<DirectInputDevice> again;
    EXPECT_EQ(directInput->createDevice(guid, again), DIERR_DEVICENOTREG);
    EXPECT_EQ(again, nullptr);
}

} // namespace
