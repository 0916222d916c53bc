/*
 * Gathers keyboard, joystick, mouse and touch input into state that holds still for a frame. The
 * mouse, touch and character handlers record events as they arrive; update() then takes over the
 * mouse buttons and one character, polls the devices, ticks the contacts and moves the pointer.
 * Keys and joystick controls share the keys array, and previousKeys holds the frame before, so a
 * hit is a code that is down now and was up then. Mouse and touch both work through TouchContact
 * children of contacts, and inputMode tells which of the two drives the pointer.
 */
#include "input/RyxInput.h"

#include "core/ErrorManager.h"
#include "core/Logger.h"
#include "core/Ryx.h"
#include "core/TimeKeeper.h"
#include "input/TouchContact.h"
#include "io/MemoryIniFile.h"
#include "object/ChildIterator.h"
#include "render/RyxGraphics.h"
#include "text/TextTable.h"
#include "util/StringUtils.h"

#include <ryx/platform/ResultCodes.h>
#include <ryx/platform/Window.h>

#include <algorithm>
#include <cmath>

RuntimeClass RyxInput::classRecord(u"RyxInput", &RyxInput::classRecord, nullptr);

// A failed DirectInput call is fatal, reported for the function with the call's text and the result's name.
#define RYX_CHECK_INPUT_CALL(function, call, statement)                                                      \
    do {                                                                                                     \
        const int32_t callResult = (call);                                                                   \
        if (FAILED(callResult)) {                                                                            \
            raiseAssertionFailure(ErrorManager::hresultToString(callResult), statement, function, __FILE__,  \
                                  __LINE__);                                                                 \
        }                                                                                                    \
    } while (0)

// Entry i is named by text TEXT_FIRST_KEY + i, so order and length are tied to the text table: 144
// entries use texts 11 to 154, and the joystick directions begin at 155.
const std::array<uint8_t, 144> RyxInput::NAMED_KEY_CODES = {
    0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10,
    0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B, 0x1C, 0x1D, 0x1E, 0x1F, 0x20,
    0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30,
    0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40,
    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x4E, 0x4F, 0x50,
    0x51, 0x52, 0x53, 0x56, 0x57, 0x58, 0x64, 0x65, 0x66, 0x70, 0x73, 0x79, 0x7B, 0x7D, 0x7E, 0x8D,
    0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x99, 0x9C, 0x9D, 0xA0, 0xA1, 0xA2, 0xA4, 0xAE,
    0xB0, 0xB2, 0xB3, 0xB5, 0xB7, 0xB8, 0xC5, 0xC7, 0xC8, 0xC9, 0xCB, 0xCD, 0xCF, 0xD0, 0xD1, 0xD2,
    0xD3, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE3, 0xE5, 0xE6, 0xE7, 0xE8, 0xE9, 0xEA, 0xEB, 0xEC, 0xED,
};

namespace {

const std::u16string CONFIG_SECTION = u"RyxInput";
// The start-up steps report as the functions they belong to.
const std::u16string CONSTRUCTOR = u"RyxInput::RyxInput";
const std::u16string ENUMERATE_CALLBACK = u"RyxInput::enumerateCallback";
// With foreground access a device is lost while the window is not in front, so updateKeyboard and
// updateJoystick have to acquire it again.
constexpr uint32_t FOREGROUND_SHARED = platform::DISCL_FOREGROUND | platform::DISCL_NONEXCLUSIVE;
constexpr int32_t AXIS_LIMIT = 1000;
constexpr float DIRECTION_THRESHOLD = 0.5f;

// Text identifiers of the names.
constexpr int TEXT_UNNAMED_CODE = 10;
constexpr int TEXT_FIRST_KEY = 11;
constexpr int TEXT_FIRST_JOYSTICK_DIRECTION = 155;
constexpr int TEXT_FIRST_JOYSTICK_BUTTON = 159;
constexpr int TEXT_FIRST_MOUSE_CODE = 191;

float clampAxis(float value) {
    return std::clamp(value, -1.0f, 1.0f);
}

// A stick value outside the dead zone, rescaled so that the zone's edge reads 0.
float outsideDeadZone(float value, float deadZone) {
    // The negated comparison makes NaN read 0 as well; a dead zone of 1 would divide by zero
    // below.
    if (!(std::fabs(value) > deadZone) || deadZone == 1.0f) {
        return 0.0f;
    }
    const float sign = value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f);
    // With a dead zone of 0.2, a value of 0.6 becomes 0.4 / 0.8 = 0.5 and full deflection stays 1.
    return clampAxis(sign * (std::fabs(value) - deadZone) / (1.0f - deadZone));
}

bool isDown(uint8_t state) {
    return (state & platform::KEY_DOWN_BIT) != 0;
}

uint8_t downByte(bool bDown) {
    return bDown ? platform::KEY_DOWN_BIT : 0;
}

} // namespace

RyxInput::RyxInput() {
    RYX_LOG(u"Starting...");
    // -1 stands for no press yet, which recordButtonRelease compares with the frame number.
    mouseButtonDownFrame.fill(-1);
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        joystickNames[j] = formatString(u"(%d) --", j + 1);
    }
    // Comes before the devices, because the two tracking flags decide which of them are created.
    readConfiguration();
    RYX_CHECK_INPUT_CALL(CONSTRUCTOR, platform::DirectInput::create(platform::DIRECTINPUT_VERSION, dxInput),
                         "DirectInput8Create(ryx->hAppInstance, DIRECTINPUT_VERSION, IID_IDirectInput8, "
                         "(LPVOID*)&dxInput, NULL)");
    if (bTrackKeyboard) {
        createKeyboard();
    }
    if (bTrackJoystick) {
        enumerateJoysticks();
    }
    RYX_LOG(u"Started.");
}

// The devices are given back before dxInput, the object that made them.
RyxInput::~RyxInput() {
    if (!dxInput) {
        return;
    }
    if (keyboardDevice) {
        keyboardDevice->unacquire();
        keyboardDevice.reset();
    }
    for (auto& device : joystickDevice) {
        if (device) {
            device->unacquire();
            device.reset();
        }
    }
    dxInput.reset();
}

// Without a configuration the members keep their initial values. The dead zone is a share of full
// deflection, so 0.2 ignores the first 200 of 1000 units. repeatDelay is the wait before a held
// key first repeats, repeatRate the wait between later repeats.
void RyxInput::readConfiguration() {
    if (!ryx->pConfig) {
        return;
    }
    MemoryIniFile& config = *ryx->pConfig;
    bTrackKeyboard = config.boolSetting(CONFIG_SECTION, u"bTrackKeyboard", true);
    bTrackJoystick = config.boolSetting(CONFIG_SECTION, u"bTrackJoystick", true);
    joystickDeadZone = config.doubleSetting(CONFIG_SECTION, u"joystickDeadZone", 0.2);
    repeatRate = config.doubleSetting(CONFIG_SECTION, u"repeatRate", 0.1);
    repeatDelay = config.doubleSetting(CONFIG_SECTION, u"repeatDelay", 0.25);
}

// Sets the keyboard up without acquiring it; the first updateKeyboard() fails to read it and does
// that. DirectInput wants the data format set before a device is acquired.
void RyxInput::createKeyboard() {
    RYX_LOG_AS(CONSTRUCTOR, u"Grabbing keyboard.");
    RYX_CHECK_INPUT_CALL(CONSTRUCTOR, dxInput->createDevice(platform::GUID_SysKeyboard, keyboardDevice),
                         "dxInput->CreateDevice(GUID_SysKeyboard, &keyboardDevice, NULL)");
    RYX_CHECK_INPUT_CALL(CONSTRUCTOR,
                         keyboardDevice->setCooperativeLevel(ryx->hWindowHandle, FOREGROUND_SHARED),
                         "keyboardDevice->SetCooperativeLevel(ryx->hWindowHandle, DISCL_FOREGROUND | "
                         "DISCL_NONEXCLUSIVE)");
    RYX_CHECK_INPUT_CALL(CONSTRUCTOR, keyboardDevice->setDataFormat(platform::c_dfDIKeyboard),
                         "keyboardDevice->SetDataFormat(&c_dfDIKeyboard)");
}

// enumDevices makes its callbacks before it returns, so numJoysticks is final when it is tested
// below.
void RyxInput::enumerateJoysticks() {
    RYX_CHECK_INPUT_CALL(CONSTRUCTOR,
                         dxInput->enumDevices(platform::DI8DEVCLASS_GAMECTRL, enumerateCallbackHelper, this,
                                              platform::DIEDFL_ATTACHEDONLY),
                         "dxInput->EnumDevices(DI8DEVCLASS_GAMECTRL, enumerateCallbackHelper, this, "
                         "DIEDFL_ATTACHEDONLY)");
    if (numJoysticks == 0) {
        RYX_LOG_AS(CONSTRUCTOR, u"Did not find any joysticks.");
    }
}

int RyxInput::enumerateCallbackHelper(const platform::DeviceInstance* instance, void* context) {
    return static_cast<RyxInput*>(context)->enumerateCallback(instance);
}

// Fills the next free slot. numJoysticks grows only at the end, so a device whose ranges fail
// leaves its slot to the next one. A failed call to create or set up the device is fatal, a failed
// range is not. The enumeration goes on even when the slots are full.
int RyxInput::enumerateCallback(const platform::DeviceInstance* instance) {
    const std::u16string instanceName = utf8ToWide(instance->instanceName);
    RYX_LOG(u"Enumerating joystick: %s (%s)", instanceName, utf8ToWide(instance->productName));
    if (numJoysticks >= MAX_JOYSTICKS) {
        RYX_LOG(u"Too many joysticks.");
        return platform::DIENUM_CONTINUE;
    }
    std::unique_ptr<platform::DirectInputDevice>& device = joystickDevice[numJoysticks];
    RYX_CHECK_INPUT_CALL(
        RYX_FUNCTION_NAME, dxInput->createDevice(instance->guidInstance, device),
        "dxInput->CreateDevice(devInstance->guidInstance, &(joystickDevice[numJoysticks]), NULL)");
    RYX_CHECK_INPUT_CALL(
        RYX_FUNCTION_NAME, device->setCooperativeLevel(ryx->hWindowHandle, FOREGROUND_SHARED),
        "joystickDevice[numJoysticks]->SetCooperativeLevel(ryx->hWindowHandle, DISCL_FOREGROUND "
        "| DISCL_NONEXCLUSIVE)");
    RYX_CHECK_INPUT_CALL(RYX_FUNCTION_NAME, device->setDataFormat(platform::c_dfDIJoystick),
                         "joystickDevice[numJoysticks]->SetDataFormat(&c_dfDIJoystick)");
    if (!setJoystickRanges(*device)) {
        RYX_LOG(u"Joystick initialization failed. Removing joystick...");
        device.reset();
        return platform::DIENUM_CONTINUE;
    }
    RYX_LOG(u"Using '%s' as joystick %d.", instanceName, numJoysticks);
    joystickNames[numJoysticks] = formatString(u"(%d) %s", numJoysticks + 1, instanceName);
    ++numJoysticks;
    return platform::DIENUM_CONTINUE;
}

// Tries both axes before giving a result, so that each failure is logged. stickDirection divides
// by AXIS_LIMIT and depends on these ranges.
bool RyxInput::setJoystickRanges(platform::DirectInputDevice& device) {
    const bool bRangeX = SUCCEEDED(device.setAxisRange(platform::DIJOFS_X, -AXIS_LIMIT, AXIS_LIMIT));
    if (!bRangeX) {
        RYX_LOG_AS(ENUMERATE_CALLBACK, u"Error: Can't set range X.");
    }
    const bool bRangeY = SUCCEEDED(device.setAxisRange(platform::DIJOFS_Y, -AXIS_LIMIT, AXIS_LIMIT));
    if (!bRangeY) {
        RYX_LOG_AS(ENUMERATE_CALLBACK, u"Error: Can't set range Y.");
    }
    return bRangeX && bRangeY;
}

void RyxInput::onRYXmodeChange(int oldMode, int newMode) {
    if (oldMode != MODE_OK || newMode != MODE_PAUSED) {
        return;
    }
    contacts.deleteChildren();
    // Both frames are cleared, so a button held at the pause does not show up as released
    // afterwards.
    mouseButtons.fill(false);
    previousMouseButtons.fill(false);
    // A button released while the window was away sends no message; it reads up until pressed again.
    mouseButtonState.fill(BUTTON_UP);
}

// The order matters. previousKeys is copied before the keyboard and the joysticks write to keys,
// or no hit would be seen. The contacts tick before updatePointer, which takes the position of the
// first one in touch mode.
void RyxInput::update() {
    updateKeyRepeatTimer();
    takePendingCharacter();
    updateMouseButtons();
    previousKeys = keys;
    if (bTrackKeyboard) {
        updateKeyboard();
    }
    contacts.tick(0, frameStep());
    updatePointer();
    if (bTrackJoystick) {
        updateJoysticks();
    }
}

// The engine's frame step.
double RyxInput::frameStep() const {
    return ryx->timer.tickStart - ryx->timer.prevTickStart;
}

// The timer stays at or below 0 for one frame, in which getKeyPressed repeats the held key, and is
// reloaded in the next. With a rate of 0.1 and frames of 0.04 it reads 0.06, 0.02 and -0.02, so
// the key repeats every third frame.
void RyxInput::updateKeyRepeatTimer() {
    if (repeatTimer <= 0) {
        repeatTimer = repeatRate;
    }
    // Engine time, as the contexts see it: slow motion and fast forward stretch the repeat too.
    repeatTimer -= ryx->getFrameDelta();
}

void RyxInput::updateMouseButtons() {
    previousMouseButtons = mouseButtons;
    for (int b = 0; b < MOUSE_BUTTON_COUNT; ++b) {
        mouseButtons[b] = mouseButtonState[b] != BUTTON_UP;
        // A press and release within one frame still reads down for this frame and goes up in the
        // next; otherwise a quick click would be missed.
        if (mouseButtonState[b] == BUTTON_CLICKED) {
            mouseButtonState[b] = BUTTON_UP;
        }
    }
}

void RyxInput::updateKeyboard() {
    platform::KeyboardState state;
    // The read fails while the device is not acquired. keys and modifiers keep their last values
    // for this frame, and the new state is read from the next frame on.
    if (FAILED(keyboardDevice->getDeviceState(state))) {
        keyboardDevice->acquire();
        return;
    }
    std::copy(state.begin(), state.end(), keys.begin());
    computeModifiers();
}

void RyxInput::computeModifiers() {
    const bool bShift = isKeyDown(platform::DIK_LSHIFT) || isKeyDown(platform::DIK_RSHIFT);
    const bool bControl = isKeyDown(platform::DIK_LCONTROL) || isKeyDown(platform::DIK_RCONTROL);
    const bool bAlt = isKeyDown(platform::DIK_LMENU) || isKeyDown(platform::DIK_RMENU);
    // The larger combinations are tested first, so that a pair or a single key matches only when
    // the others are up. The left and right keys count alike.
    if (bShift && bControl && bAlt) {
        modifiers = MODIFIERS_ALL;
    } else if (bShift && bAlt) {
        modifiers = MODIFIERS_SHIFT_ALT;
    } else if (bControl && bShift) {
        modifiers = MODIFIERS_CONTROL_SHIFT;
    } else if (bControl && bAlt) {
        modifiers = MODIFIERS_CONTROL_ALT;
    } else if (bAlt) {
        modifiers = MODIFIERS_ALT;
    } else if (bControl) {
        modifiers = MODIFIERS_CONTROL;
    } else if (bShift) {
        modifiers = MODIFIERS_SHIFT;
    } else {
        modifiers = MODIFIERS_NONE;
    }
}

void RyxInput::updatePointer() {
    const V3 oldPointer = pointer;
    if (inputMode == INPUT_MODE_MOUSE) {
        pointer = windowToScreen(V3(static_cast<float>(mouseX), static_cast<float>(mouseY), 0.0f));
        // In mouse mode z carries the running wheel total, so pointerDelta.z is the wheel movement
        // of the frame.
        pointer.z = static_cast<float>(mouseWheel);
    } else if (inputMode == INPUT_MODE_TOUCH) {
        if (const TouchContact* first = getContact(0)) {
            pointer = first->position;
        }
    }
    // Taken before the clamp, so it includes movement past the edge: from x 0 to an unclamped -5
    // gives -5, though the pointer stays at 0.
    pointerDelta = pointer - oldPointer;
    const ScreenMapping mapping = currentMapping();
    pointer.x = std::clamp(pointer.x, 0.0f, static_cast<float>(mapping.fovWidth));
    pointer.y = std::clamp(pointer.y, 0.0f, static_cast<float>(mapping.fovHeight));
}

void RyxInput::updateJoysticks() {
    for (int j = 0; j < numJoysticks; ++j) {
        updateJoystick(j);
    }
}

void RyxInput::updateJoystick(int j) {
    previousJoystickState[j] = joystickState[j];
    platform::DirectInputDevice& device = *joystickDevice[j];
    device.poll();
    // After a failed read the joystick's entries in keys stay as they were, and the device is
    // acquired for the next frame.
    if (FAILED(device.getDeviceState(joystickState[j]))) {
        device.acquire();
        return;
    }
    const V3 stick = stickDirection(joystickState[j]);
    const V3 pad = padDirection(joystickState[j]);
    const float x = clampAxis(stick.x + pad.x);
    const float y = clampAxis(stick.y + pad.y);
    const int base = JOYSTICK_CODE_BASE + JOYSTICK_CODE_STRIDE * j;
    // Directions are stored like keys, so isKeyDown and isKeyHit work on them. With a dead zone of
    // 0.2 the stick alone has to pass 0.6 of its way, as (0.6 - 0.2) / 0.8 = 0.5.
    keys[base + JOYSTICK_UP] = downByte(y > DIRECTION_THRESHOLD);
    keys[base + JOYSTICK_DOWN] = downByte(y < -DIRECTION_THRESHOLD);
    keys[base + JOYSTICK_LEFT] = downByte(x < -DIRECTION_THRESHOLD);
    keys[base + JOYSTICK_RIGHT] = downByte(x > DIRECTION_THRESHOLD);
    std::copy(joystickState[j].rgbButtons.begin(), joystickState[j].rgbButtons.end(),
              keys.begin() + base + JOYSTICK_BUTTON_BASE);
}

// Y is negated because the device counts downwards, while up is positive here. With a dead zone of
// 0.2, lX 600 and lY -1000 give (0.5, 1).
V3 RyxInput::stickDirection(const platform::DIJOYSTATE& state) const {
    const float deadZone = static_cast<float>(joystickDeadZone);
    const float sx = static_cast<float>(state.lX) / static_cast<float>(AXIS_LIMIT);
    const float sy = -static_cast<float>(state.lY) / static_cast<float>(AXIS_LIMIT);
    return {outsideDeadZone(sx, deadZone), outsideDeadZone(sy, deadZone), 0.0f};
}

// Each hat direction covers 120 degrees, so a diagonal counts on both axes.
V3 RyxInput::padDirection(const platform::DIJOYSTATE& state) {
    float hx = 0.0f;
    float hy = 0.0f;
    for (uint32_t value : state.rgdwPOV) {
        // Hats report hundredths of a degree clockwise from up, so 4500 counts as up and right. A
        // centred hat reports 0xFFFFFFFF, which becomes -1 and falls in none of the ranges.
        const int32_t p = static_cast<int32_t>(value);
        // The range for up wraps around 0 and therefore needs two parts.
        if ((p >= 0 && p < 6000) || (p >= 30001 && p <= 41999)) {
            hy += 1.0f;
        }
        if (p >= 12001 && p <= 23999) {
            hy -= 1.0f;
        }
        if (p >= 21001 && p <= 32999) {
            hx -= 1.0f;
        }
        if (p >= 3001 && p <= 14999) {
            hx += 1.0f;
        }
    }
    return {clampAxis(hx), clampAxis(hy), 0.0f};
}

bool RyxInput::isKeyDown(int code) const {
    return code >= 0 && code < INPUT_CODE_COUNT && isDown(keys[code]);
}

// isKeyDown goes first because it also checks that code is a valid index for previousKeys.
bool RyxInput::isKeyHit(int code) const {
    return isKeyDown(code) && !isDown(previousKeys[code]);
}

// The modifiers must match exactly: a shortcut with Control does not fire while Shift is held too.
bool RyxInput::isKeyHitWithModifiers(int code, int requiredModifiers) const {
    return isKeyHit(code) && modifiers == requiredModifiers;
}

bool RyxInput::isKeyDownWithModifiers(int code, int requiredModifiers) const {
    return isKeyDown(code) && modifiers == requiredModifiers;
}

// Returns one code, or 0 for none, which is why the search starts at 1. If several keys are hit in
// a frame the lowest code wins. A hit loads the timer with repeatDelay; after that a held lastKey
// is returned whenever updateKeyRepeatTimer has run the timer out. The call changes lastKey and
// the timer, so it is not a plain query.
int RyxInput::getKeyPressed() {
    for (int code = 1; code < INPUT_CODE_COUNT; ++code) {
        if (isKeyHit(code)) {
            repeatTimer = repeatDelay;
            lastKey = code;
            return code;
        }
    }
    if (isKeyDown(lastKey) && repeatTimer <= 0) {
        return lastKey;
    }
    return 0;
}

V3 RyxInput::getJoystickAnalogue(int j) const {
    return (j >= 0 && j < numJoysticks) ? stickDirection(joystickState[j]) : V3();
}

V3 RyxInput::getJoystickPad(int j) const {
    return (j >= 0 && j < numJoysticks) ? padDirection(joystickState[j]) : V3();
}

void RyxInput::fillInputCodeNames(const TextTable& texts) {
    const auto getText = [&texts](int id) { return std::u16string(texts.getText(id)); };
    const std::u16string unnamed = getText(TEXT_UNNAMED_CODE);
    // Every code first gets a fallback made of the unnamed text and its number; the loops below
    // overwrite those that have a name of their own.
    for (int code = 0; code < INPUT_CODE_COUNT; ++code) {
        inputCodeNames[code] = formatString(u"%s-%d", unnamed, code);
    }
    // Code 0 means no key in getKeyPressed, so its name is empty.
    inputCodeNames[0].clear();
    for (size_t i = 0; i < NAMED_KEY_CODES.size(); ++i) {
        inputCodeNames[NAMED_KEY_CODES[i]] = getText(TEXT_FIRST_KEY + static_cast<int>(i));
    }
    for (int j = 0; j < MAX_JOYSTICKS; ++j) {
        const int base = JOYSTICK_CODE_BASE + JOYSTICK_CODE_STRIDE * j;
        for (int direction = JOYSTICK_UP; direction <= JOYSTICK_RIGHT; ++direction) {
            inputCodeNames[base + direction] =
                formatString(u"(%d) %s", j + 1, getText(TEXT_FIRST_JOYSTICK_DIRECTION + direction));
        }
        for (int button = 0; button < platform::JOYSTICK_BUTTON_COUNT; ++button) {
            inputCodeNames[base + JOYSTICK_BUTTON_BASE + button] =
                formatString(u"(%d) %s", j + 1, getText(TEXT_FIRST_JOYSTICK_BUTTON + button));
        }
    }
    for (int i = 0; i < INPUT_CODE_COUNT - MOUSE_CODE_BASE; ++i) {
        inputCodeNames[MOUSE_CODE_BASE + i] = getText(TEXT_FIRST_MOUSE_CODE + i);
    }
}

void RyxInput::onCharacterTyped(char16_t character) {
    // Characters beyond the limit are dropped, and those already waiting keep their order.
    if (pendingCharacters.size() < MAX_PENDING_CHARACTERS) {
        pendingCharacters.push_back(character);
    }
}

// The next queued character becomes this frame's, unless one was set already.
void RyxInput::takePendingCharacter() {
    // At most one character is taken per update, and the queue waits until typedCharacter is 0
    // again.
    if (typedCharacter == 0 && !pendingCharacters.empty()) {
        typedCharacter = pendingCharacters.front();
        pendingCharacters.pop_front();
    }
}

void RyxInput::onMouseButtonDown(int x, int y, int button) {
    setInputMode(INPUT_MODE_MOUSE);
    recordButtonPress(button);
    // The mode is looked at again because setInputMode notifies other objects, whose code runs
    // before this line. The mouse has a single contact, so those left over are deleted first.
    if (inputMode == INPUT_MODE_MOUSE && button == platform::MOUSE_BUTTON_LEFT) {
        contacts.deleteChildren();
        startContact(V3(static_cast<float>(x), static_cast<float>(y), 0.0f), TouchContact::SOURCE_MOUSE);
    }
}

void RyxInput::onMouseButtonUp(int x, int y, int button) {
    recordButtonRelease(button);
    if (TouchContact* first = getContact(0); first && inputMode == INPUT_MODE_MOUSE) {
        first->releaseAt(static_cast<float>(x), static_cast<float>(y), now(), nextFrame());
    }
}

void RyxInput::onMouseMove(int x, int y) {
    setInputMode(INPUT_MODE_MOUSE);
    mouseX = x;
    mouseY = y;
    if (TouchContact* first = getContact(0); first && inputMode == INPUT_MODE_MOUSE) {
        first->moveTo(static_cast<float>(x), static_cast<float>(y), now(), nextFrame());
    }
}

// Wraps like the unsigned sum rather than overflowing.
void RyxInput::onMouseWheel(int delta) {
    mouseWheel = static_cast<int>(static_cast<uint32_t>(mouseWheel) + static_cast<uint32_t>(delta));
}

void RyxInput::onTouchDown(int x, int y, int id) {
    if (TouchContact* previous = findContact(id)) {
        // A contact that still carries this id is released before the new one starts.
        previous->releaseFrom(nextFrame());
    }
    const V3 point = touchPointToWindow(x, y);
    setInputMode(INPUT_MODE_TOUCH);
    startContact(point, id);
}

void RyxInput::onTouchMove(int x, int y, int id) {
    const V3 point = touchPointToWindow(x, y);
    if (TouchContact* contact = findContact(id)) {
        contact->moveTo(point.x, point.y, now(), nextFrame());
    }
}

void RyxInput::onTouchUp(int x, int y, int id) {
    const V3 point = touchPointToWindow(x, y);
    // A release for an id without a contact is ignored, as can happen after a pause has deleted
    // the contacts.
    if (TouchContact* contact = findContact(id)) {
        contact->releaseAt(point.x, point.y, now(), nextFrame());
    }
}

// Touch positions come in hundredths of a pixel on the whole screen: 12345 becomes 123 before it
// is made relative to the window. Without a window the screen position is used.
V3 RyxInput::touchPointToWindow(int x, int y) const {
    int32_t clientX = x / 100;
    int32_t clientY = y / 100;
    if (ryx->hWindowHandle) {
        ryx->hWindowHandle->screenToClient(clientX, clientY);
    }
    return {static_cast<float>(clientX), static_cast<float>(clientY), 0.0f};
}

void RyxInput::startContact(const V3& windowPoint, int sourceId) {
    contacts.addChild(new TouchContact(windowPoint, now(), sourceId, nextFrame()));
}

void RyxInput::recordButtonPress(int b) {
    if (b < 0 || b >= MOUSE_BUTTON_COUNT) {
        return;
    }
    mouseButtonState[b] = BUTTON_DOWN;
    mouseButtonDownFrame[b] = ryx->frameCounter;
}

void RyxInput::recordButtonRelease(int b) {
    if (b < 0 || b >= MOUSE_BUTTON_COUNT) {
        return;
    }
    // A release in the frame of the press is kept as a click, so that updateMouseButtons still
    // reports it: pressed and released in frame 120 gives BUTTON_CLICKED, released in frame 121
    // gives BUTTON_UP.
    mouseButtonState[b] = mouseButtonDownFrame[b] == ryx->frameCounter ? BUTTON_CLICKED : BUTTON_UP;
}

bool RyxInput::isMouseButtonDown(int b) const {
    return b >= 0 && b < MOUSE_BUTTON_COUNT && mouseButtons[b];
}

bool RyxInput::isMouseButtonHit(int b) const {
    return isMouseButtonDown(b) && !previousMouseButtons[b];
}

bool RyxInput::isMouseButtonReleased(int b) const {
    return b >= 0 && b < MOUSE_BUTTON_COUNT && !mouseButtons[b] && previousMouseButtons[b];
}

TouchContact* RyxInput::getContact(int n) const {
    if (n < 0) {
        return nullptr;
    }
    for (BasicLink* node = contacts.firstChild; node; node = node->next) {
        // n counts down along the list, so 0 is the first contact.
        if (n-- == 0) {
            return static_cast<TouchContact*>(node);
        }
    }
    return nullptr;
}

TouchContact* RyxInput::findContact(int id) const {
    for (BasicLink* node = contacts.firstChild; node; node = node->next) {
        if (auto* contact = static_cast<TouchContact*>(node); contact->sourceId == id) {
            return contact;
        }
    }
    return nullptr;
}

bool RyxInput::isContactPressed(int n) const {
    const TouchContact* contact = getContact(n);
    return contact && contact->bPressed;
}

bool RyxInput::isAnyContactPressed() const {
    for (BasicLink* node = contacts.firstChild; node; node = node->next) {
        if (static_cast<TouchContact*>(node)->bPressed) {
            return true;
        }
    }
    return false;
}

RyxBase* RyxInput::getContactHandler() const {
    const TouchContact* first = getContact(0);
    return first ? first->pHandler : nullptr;
}

void RyxInput::setContactHandler(RyxBase* handler) {
    if (TouchContact* first = getContact(0)) {
        first->pHandler = handler;
    }
}

// Takes screen coordinates and clears pointerDelta, so the jump does not count as movement. The
// system cursor follows only in mouse mode and with a window. mouseX and mouseY are left alone;
// they change with the next onMouseMove.
void RyxInput::setMousePosition(float x, float y, float z) {
    pointer = V3(x, y, z);
    pointerDelta = V3();
    if (inputMode != INPUT_MODE_MOUSE || !ryx->hWindowHandle) {
        return;
    }
    const V3 window = screenToWindow(pointer);
    int32_t cursorX = static_cast<int32_t>(window.x);
    int32_t cursorY = static_cast<int32_t>(window.y);
    ryx->hWindowHandle->clientToScreen(cursorX, cursorY);
    platform::setCursorPosition(cursorX, cursorY);
}

// Adds a contact at the pointer that starts and is released in the same coming frame. z is cleared
// because in mouse mode the pointer keeps the wheel total there.
void RyxInput::simulateTap() {
    V3 window = screenToWindow(pointer);
    window.z = 0.0f;
    auto* contact = new TouchContact(window, now(), TouchContact::SOURCE_NONE, nextFrame());
    contact->releaseFrame = nextFrame();
    contacts.addChild(contact);
}

// Called for each mouse press, move and touch, so an unchanged mode returns at once without
// notifying anyone. inputMode is set before setMousePosition, which tests it: on a change to the
// mouse, the cursor is put where the pointer was.
void RyxInput::setInputMode(int mode) {
    if (inputMode == mode) {
        return;
    }
    RYX_LOG(u"Setting input mode to %d", mode);
    inputMode = mode;
    if (ryx->bDebugLocked) {
        platform::showCursor(false);
    }
    setMousePosition(pointer.x, pointer.y, pointer.z);
    RYX_LOG(u"Notifying %d objects.", ryx->allObjects.countChildren());
    for (ChildIterator it(&ryx->allObjects, 0); !it.bDone; it.next()) {
        it.currentTarget()->onInputModeChange();
    }
}

// Built afresh on each call, so a changed viewport counts at once; without graphics the stored
// screenMapping is used.
ScreenMapping RyxInput::currentMapping() const {
    if (!ryx || !ryx->pRyxGraphics) {
        return screenMapping;
    }
    const RyxGraphics& graphics = *ryx->pRyxGraphics;
    ScreenMapping mapping;
    mapping.viewportLeft = graphics.viewportLeft;
    mapping.viewportTop = graphics.viewportTop;
    mapping.viewportBottom = graphics.viewportBottom;
    mapping.viewportRight = graphics.viewportRight;
    mapping.fovWidth = graphics.fovWidth;
    mapping.fovHeight = graphics.fovHeight;
    return mapping;
}

void RyxInput::initPointer() {
    const ScreenMapping mapping = currentMapping();
    // Set before the mode, because setInputMode passes the pointer on to setMousePosition.
    pointer = V3(static_cast<float>(mapping.fovWidth / 2), static_cast<float>(mapping.fovHeight / 2), 0.0f);
    setInputMode(INPUT_MODE_TOUCH);
}

V3 RyxInput::windowToScreen(const V3& window) const {
    return currentMapping().windowToScreen(window);
}

V3 RyxInput::screenToWindow(const V3& screen) const {
    return currentMapping().screenToWindow(screen);
}

// Contact events are stamped with the coming frame, whose update() is the first to see them.
int RyxInput::nextFrame() {
    return ryx->frameCounter + 1;
}

double RyxInput::now() {
    return ryx->pTimeKeeper->getTime();
}
