#pragma once
#include "object/RuntimeClass.h"
#include "object/RyxBase.h"
#include "render/ScreenMapping.h"
#include "util/V3.h"

#include <ryx/platform/DirectInput.h>

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

class TextTable;
class TouchContact;

// The engine's input: the keyboard and up to four game controllers polled once per frame into one
// table of input codes with a current and a previous state, key repeat and modifiers; the mouse
// buttons, the pointer and the pointer contacts fed by the window messages; the input mode.
class RyxInput {
    RYX_DECLARE_ROOT_CLASS()

  public:
    // Input codes: 0 none, 1 to 255 keyboard scan codes, a block of 48 per controller, then the mouse.
    static constexpr int INPUT_CODE_COUNT = 456;
    static constexpr int KEYBOARD_CODE_COUNT = 256;
    static constexpr int MAX_JOYSTICKS = 4;
    static constexpr int JOYSTICK_CODE_BASE = 256;
    static constexpr int JOYSTICK_CODE_STRIDE = 48;
    static constexpr int JOYSTICK_UP = 0;
    static constexpr int JOYSTICK_DOWN = 1;
    static constexpr int JOYSTICK_LEFT = 2;
    static constexpr int JOYSTICK_RIGHT = 3;
    static constexpr int JOYSTICK_BUTTON_BASE = 16;
    // Names only: the mouse's up, down, left, right and buttons 0 to 3.
    static constexpr int MOUSE_CODE_BASE = 448;
    static constexpr int MOUSE_BUTTON_COUNT = 4;
    static constexpr uint8_t DOWN_BIT = platform::KEY_DOWN_BIT;
    // Characters typed faster than the frames beyond this many are dropped.
    static constexpr size_t MAX_PENDING_CHARACTERS = 256;

    static constexpr int INPUT_MODE_NONE = 0;
    static constexpr int INPUT_MODE_MOUSE = 1;
    static constexpr int INPUT_MODE_TOUCH = 2;

    // Modifier combinations of Shift, Control and Alt.
    static constexpr int MODIFIERS_NONE = 0;
    static constexpr int MODIFIERS_SHIFT = 1;
    static constexpr int MODIFIERS_CONTROL = 2;
    static constexpr int MODIFIERS_ALT = 3;
    static constexpr int MODIFIERS_CONTROL_ALT = 4;
    static constexpr int MODIFIERS_CONTROL_SHIFT = 5;
    static constexpr int MODIFIERS_SHIFT_ALT = 6;
    static constexpr int MODIFIERS_ALL = 7;

    // The 144 keyboard codes that have a display name, ascending.
    static const std::array<uint8_t, 144> NAMED_KEY_CODES;

    RyxInput();
    RyxInput(const RyxInput&) = delete;
    RyxInput& operator=(const RyxInput&) = delete;
    virtual ~RyxInput();
    // From running to paused: every contact ends and the mouse buttons read up.
    virtual void onRYXmodeChange(int oldMode, int newMode);

    // Once per ticking frame, before the contexts tick.
    void update();

    bool isKeyDown(int code) const;
    bool isKeyHit(int code) const;
    bool isKeyHitWithModifiers(int code, int requiredModifiers) const;
    bool isKeyDownWithModifiers(int code, int requiredModifiers) const;
    // The code to act on in this frame, with key repeat; 0 when none.
    int getKeyPressed();
    // Stick and hat directions of controller j, each component -1 to 1 (up positive).
    V3 getJoystickAnalogue(int j) const;
    V3 getJoystickPad(int j) const;
    // Rewrites every display name from the current language's texts.
    void fillInputCodeNames(const TextTable& texts);

    // The window messages (client pixels; touch points in hundredths of screen pixels). Characters
    // typed between two frames are queued and reach the frames one each, in order.
    void onCharacterTyped(char16_t character);
    void onMouseButtonDown(int x, int y, int button);
    void onMouseButtonUp(int x, int y, int button);
    void onMouseMove(int x, int y);
    void onMouseWheel(int delta);
    void onTouchDown(int x, int y, int id);
    void onTouchMove(int x, int y, int id);
    void onTouchUp(int x, int y, int id);

    bool isMouseButtonDown(int b) const;
    bool isMouseButtonHit(int b) const;
    bool isMouseButtonReleased(int b) const;
    // The n-th contact in creation order, or null.
    TouchContact* getContact(int n) const;
    // The contact of a touch point (or of the mouse, id 0), or null.
    TouchContact* findContact(int id) const;
    bool isContactPressed(int n) const;
    bool isAnyContactPressed() const;
    RyxBase* getContactHandler() const;
    void setContactHandler(RyxBase* handler);
    void setMousePosition(float x, float y, float z);
    // A tap at the pointer: pressed in the next frame, released in the one after.
    void simulateTap();
    void setInputMode(int mode);
    // The pointer to the middle of the screen, and touch mode.
    void initPointer();

    // Window pixels to screen coordinates and back.
    V3 windowToScreen(const V3& window) const;
    V3 screenToWindow(const V3& screen) const;

    std::array<std::u16string, INPUT_CODE_COUNT> inputCodeNames;
    int inputMode = INPUT_MODE_NONE;
    int modifiers = MODIFIERS_NONE;
    char16_t typedCharacter = 0;
    std::deque<char16_t> pendingCharacters;
    RyxBase contacts;
    V3 pointer;
    V3 pointerDelta;
    bool bTrackKeyboard = true;
    std::array<uint8_t, INPUT_CODE_COUNT> keys{};
    std::array<uint8_t, INPUT_CODE_COUNT> previousKeys{};
    double repeatRate = 0.1;
    double repeatDelay = 0.25;
    double repeatTimer = 0;
    int lastKey = 0;
    bool bTrackJoystick = true;
    int numJoysticks = 0;
    double joystickDeadZone = 0.2;
    std::array<platform::DIJOYSTATE, MAX_JOYSTICKS> joystickState{};
    std::array<platform::DIJOYSTATE, MAX_JOYSTICKS> previousJoystickState{};
    std::array<std::u16string, MAX_JOYSTICKS> joystickNames;
    std::array<bool, MOUSE_BUTTON_COUNT> mouseButtons{};
    std::array<bool, MOUSE_BUTTON_COUNT> previousMouseButtons{};
    // Per button from the window messages: 0 up, 1 down, 2 pressed and released since the last frame.
    std::array<int, MOUSE_BUTTON_COUNT> mouseButtonState{};
    std::array<int, MOUSE_BUTTON_COUNT> mouseButtonDownFrame{};
    int mouseX = 0;
    int mouseY = 0;
    int mouseWheel = 0;
    std::unique_ptr<platform::DirectInput> dxInput;
    std::unique_ptr<platform::DirectInputDevice> keyboardDevice;
    std::array<std::unique_ptr<platform::DirectInputDevice>, MAX_JOYSTICKS> joystickDevice;
    // Where the field of view lies in the window without a graphics device (tools and tests); with one,
    // its viewport and fov count.
    ScreenMapping screenMapping;

  private:
    ScreenMapping currentMapping() const;
    static constexpr int BUTTON_UP = 0;
    static constexpr int BUTTON_DOWN = 1;
    static constexpr int BUTTON_CLICKED = 2;

    void readConfiguration();
    void createKeyboard();
    void enumerateJoysticks();
    static int enumerateCallbackHelper(const platform::DeviceInstance* instance, void* context);
    int enumerateCallback(const platform::DeviceInstance* instance);
    bool setJoystickRanges(platform::DirectInputDevice& device);

    double frameStep() const;
    void updateKeyRepeatTimer();
    void takePendingCharacter();
    void updateMouseButtons();
    void updateKeyboard();
    void updatePointer();
    void updateJoysticks();
    void updateJoystick(int j);
    void computeModifiers();
    V3 stickDirection(const platform::DIJOYSTATE& state) const;
    static V3 padDirection(const platform::DIJOYSTATE& state);

    void recordButtonPress(int b);
    void recordButtonRelease(int b);
    void startContact(const V3& windowPoint, int sourceId);
    V3 touchPointToWindow(int x, int y) const;
    // The frame that sees a message arriving now, and the engine time.
    static int nextFrame();
    static double now();
};
