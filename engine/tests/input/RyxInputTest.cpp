/*
 * Drives RyxInput one frame at a time: a test injects keys, calls the mouse, touch or character
 * handlers, or moves a virtual SDL controller, then runs frame() and reads the resulting state.
 * Settings text and controllers must be in place before startInput, which reads the configuration
 * and enumerates devices. Keyboard tests usually run one frame first, because the keyboard is
 * acquired by a failed first read. Throughout, a code is hit in the one frame where it goes down
 * and stays down while held. Keyboard, controllers and mouse share a single range of input codes.
 */
#include "input/TouchContact.h"
#include "platform/sdl/ScancodeMap.h"
#include "support/InputTestSupport.h"
#include "text/TextTable.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace {

using platform::injectKeyboardKey;

constexpr int KEY_S = platform::DIK_S;
// First code of the first controller; a control's offset is added to it.
constexpr int JOYSTICK_1 = RyxInput::JOYSTICK_CODE_BASE;

TEST_F(InputTest, MissingSettingsAreWrittenWithTheirDefaultsAndPresentOnesRead) {
    // Gives two of the five settings, so one start shows both paths: present values are read, and
    // missing ones take their defaults and are written back to the configuration.
    startInput("[RyxInput]\r\nrepeatRate=0.5\r\nbTrackJoystick=No\r\n");
    EXPECT_EQ(input().repeatRate, 0.5);
    EXPECT_FALSE(input().bTrackJoystick);
    EXPECT_TRUE(input().bTrackKeyboard);
    EXPECT_DOUBLE_EQ(input().repeatDelay, 0.25);
    EXPECT_DOUBLE_EQ(input().joystickDeadZone, 0.2);
    MemoryIniFile& config = *(*engine)->pConfig;
    EXPECT_EQ(config.getString(u"RyxInput", u"bTrackKeyboard"), u"Yes");
    // The value that was present must survive the writing of defaults.
    EXPECT_EQ(config.getString(u"RyxInput", u"bTrackJoystick"), u"No");
    EXPECT_DOUBLE_EQ(config.getDouble(u"RyxInput", u"joystickDeadZone"), 0.2);
    EXPECT_DOUBLE_EQ(config.getDouble(u"RyxInput", u"repeatRate"), 0.5);
    EXPECT_DOUBLE_EQ(config.getDouble(u"RyxInput", u"repeatDelay"), 0.25);
    EXPECT_TRUE(logHas("RyxInput::RyxInput(): Starting...\r\n"));
    EXPECT_TRUE(logHas("RyxInput::RyxInput(): Grabbing keyboard.\r\n"));
    // With joystick tracking off no search takes place, so its failure is not logged even though
    // no controller is attached.
    EXPECT_FALSE(logHas("Did not find any joysticks."));
    EXPECT_TRUE(logHas("RyxInput::RyxInput(): Started.\r\n"));
    // Slots count from 0 but their names count from 1, and a slot without a device still gets a
    // name.
    EXPECT_EQ(input().joystickNames[3], u"(4) --");
    EXPECT_EQ(input().inputMode, RyxInput::INPUT_MODE_NONE);
}

// The keyboard is acquired by the first failed read: a key held from the start shows in the second frame.
TEST_F(InputTest, KeysAreHitInOneFrameAndDownWhileHeld) {
    startInput();
    injectKeyboardKey(platform::DIK_SPACE, true);
    frame();
    EXPECT_FALSE(input().isKeyDown(platform::DIK_SPACE));
    frame();
    EXPECT_TRUE(input().isKeyHit(platform::DIK_SPACE));
    frame();
    EXPECT_TRUE(input().isKeyDown(platform::DIK_SPACE));
    EXPECT_FALSE(input().isKeyHit(platform::DIK_SPACE));
    injectKeyboardKey(platform::DIK_SPACE, false);
    frame();
    EXPECT_FALSE(input().isKeyDown(platform::DIK_SPACE));
    // Codes below and past the table, code 0 and an unpressed mouse code must all read as up, so
    // callers need no range check.
    for (int code : {-1, 0, RyxInput::INPUT_CODE_COUNT, RyxInput::MOUSE_CODE_BASE}) {
        EXPECT_FALSE(input().isKeyDown(code)) << code;
        EXPECT_FALSE(input().isKeyHit(code)) << code;
    }
}

// Taps quicker than the frames: each press and release between two frames is hit in exactly one frame.
TEST_F(InputTest, KeyTappedBetweenTwoFramesIsHitOnce) {
    startInput();
    // Lets the keyboard be acquired before the first tap, which could otherwise come and go
    // unseen.
    frame();
    int hits = 0;
    for (int tap = 0; tap < 9; ++tap) {
        injectKeyboardKey(platform::DIK_SPACE, true);
        // The key is already up when the frame reads it, so the hit can come only from the
        // recorded press. The second frame of each round must then show it up, or the next tap
        // would not count as a new press.
        injectKeyboardKey(platform::DIK_SPACE, false);
        frame();
        hits += input().isKeyHit(platform::DIK_SPACE) ? 1 : 0;
        frame();
        EXPECT_FALSE(input().isKeyDown(platform::DIK_SPACE)) << tap;
    }
    EXPECT_EQ(hits, 9);
}

TEST_F(InputTest, ModifiersFollowTheHeldShiftControlAndAltKeys) {
    startInput();
    frame();
    // The value is a list number and not a bit mask: alt alone is 3, control with alt 4, control
    // with shift 5, shift with alt 6 and all three 7. The left and right keys of a pair count
    // alike.
    const struct {
        std::vector<uint8_t> held;
        int modifiers;
    } cases[] = {
        {{}, 0},
        {{platform::DIK_RSHIFT}, 1},
        {{platform::DIK_LCONTROL}, 2},
        {{platform::DIK_RMENU}, 3},
        {{platform::DIK_RCONTROL, platform::DIK_LMENU}, 4},
        {{platform::DIK_LSHIFT, platform::DIK_RCONTROL}, 5},
        {{platform::DIK_LSHIFT, platform::DIK_LMENU}, 6},
        {{platform::DIK_LSHIFT, platform::DIK_RCONTROL, platform::DIK_RMENU}, 7},
    };
    for (const auto& c : cases) {
        // Injected keys stay held until released, so each case has to start from an empty
        // keyboard.
        platform::releaseAllKeyboardKeys();
        for (uint8_t key : c.held) {
            injectKeyboardKey(key, true);
        }
        frame();
        EXPECT_EQ(input().modifiers, c.modifiers) << c.modifiers;
    }
    platform::releaseAllKeyboardKeys();
    injectKeyboardKey(platform::DIK_LCONTROL, true);
    injectKeyboardKey(platform::DIK_LSHIFT, true);
    frame();
    injectKeyboardKey(KEY_S, true);
    frame();
    // The modifiers must match exactly: with shift also held, S does not count as control and S.
    EXPECT_FALSE(input().isKeyHitWithModifiers(KEY_S, RyxInput::MODIFIERS_CONTROL));
    EXPECT_TRUE(input().isKeyHitWithModifiers(KEY_S, RyxInput::MODIFIERS_CONTROL_SHIFT));
    EXPECT_TRUE(input().isKeyDownWithModifiers(KEY_S, RyxInput::MODIFIERS_CONTROL_SHIFT));
}

// Frames are 1/16 s apart: the repeat starts four frames after the press and comes every two frames.
TEST_F(InputTest, HeldKeyRepeatsAfterTheDelayAtTheRate) {
    // At 1/16 s a frame, 0.25 s is four frames and 0.125 s is two. All of these are exact in
    // binary, so no rounding can shift a repeat by a frame.
    startInput("[RyxInput]\r\nrepeatDelay=0.25\r\nrepeatRate=0.125\r\n");
    frame();
    std::vector<int> reports;
    const auto runFrames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frame();
            const int code = input().getKeyPressed();
            // Asking again must not use up the press or advance the repeat, so several callers can
            // ask in one frame.
            EXPECT_EQ(input().getKeyPressed(), code) << "a second call in the same frame";
            reports.push_back(code);
        }
    };
    injectKeyboardKey(platform::DIK_DOWN, true);
    runFrames(9);
    // The press is reported at index 0, the delay ends at index 4, and repeats follow at 6 and 8.
    // 208 is the code of the down arrow.
    EXPECT_EQ(reports, (std::vector<int>{208, 0, 0, 0, 208, 0, 208, 0, 208}));

    reports.clear();
    // The down arrow is still held. The newer key takes over the repeat and starts a full delay of
    // its own.
    injectKeyboardKey(platform::DIK_UP, true);
    runFrames(6);
    EXPECT_EQ(reports, (std::vector<int>{200, 0, 0, 0, 200, 0}));
    EXPECT_EQ(input().lastKey, 200);

    reports.clear();
    // Releasing the newer key does not hand the repeat back to the down arrow, although that one
    // is still held.
    injectKeyboardKey(platform::DIK_UP, false);
    runFrames(3);
    EXPECT_EQ(reports, (std::vector<int>{0, 0, 0}));
}

// F11 runs the engine five times faster: each 1/16 s frame counts 5/16 s, more than the delay.
TEST_F(InputTest, KeyRepeatFollowsTheFastForwardedFrameTime) {
    startInput("[RyxInput]\r\nrepeatDelay=0.25\r\nrepeatRate=0.125\r\n");
    (*engine)->bDebugLocked = false;
    frame();
    // F11 stays held for the rest of the test, so the frames below run fast-forwarded while
    // another key is pressed.
    injectKeyboardKey(platform::DIK_F11, true);
    frame();
    EXPECT_EQ(input().getKeyPressed(), platform::DIK_F11);
    injectKeyboardKey(platform::DIK_DOWN, true);
    std::vector<int> reports;
    for (int i = 0; i < 4; ++i) {
        frame();
        reports.push_back(input().getKeyPressed());
    }
    // The first report is the press. Each later frame adds 0.3125 s, which exceeds both the delay
    // of 0.25 s and the interval of 0.125 s. Two intervals fit into one frame, yet a frame reports
    // the key once.
    EXPECT_EQ(reports, (std::vector<int>{208, 208, 208, 208}));
}

TEST_F(InputTest, EveryNamedKeyExceptForeignLayoutsComesFromAnSdlKey) {
    std::set<uint8_t> produced;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode) {
        // A result of 0 means the SDL key has no counterpart, so it is left out of the set.
        if (const uint8_t code = platform::scanCodeFromSdl(static_cast<SDL_Scancode>(scancode))) {
            produced.insert(code);
        }
    }
    const auto& named = RyxInput::NAMED_KEY_CODES;
    // The binary search at the end of the test relies on this order. Together with the next two
    // checks it makes the list strictly increasing and free of 0, the value that stands for no
    // key.
    EXPECT_TRUE(std::is_sorted(named.begin(), named.end()));
    EXPECT_EQ(std::adjacent_find(named.begin(), named.end()), named.end());
    EXPECT_NE(named.front(), 0);
    std::set<uint8_t> unreachable;
    for (uint8_t code : named) {
        if (!produced.contains(code)) {
            unreachable.insert(code);
        }
    }
    // Keys of the Brazilian, Japanese NEC and wake-up layouts that SDL does not report.
    EXPECT_EQ(unreachable, (std::set<uint8_t>{0x7E, 0x91, 0x92, 0x93, 0x94, 0x96, 0x97, 0xE3}));
    // The reverse direction: any code the mapping can produce must also have a name.
    for (uint8_t code : produced) {
        EXPECT_TRUE(std::binary_search(named.begin(), named.end(), code)) << int(code);
    }
}

// Texts that name their own string identifier.
class NumberedTexts : public TextTable {
  public:
    const char16_t* getText(int id) const override {
        // The caller gets a bare pointer, so the string needs an owner that outlives the call. Map
        // nodes do not move when others are added, so pointers returned for other identifiers stay
        // valid.
        texts[id] = formatString(u"t%d", id);
        return texts[id].c_str();
    }
    // Mutable because getText is const and still has to store what it returns.
    mutable std::map<int, std::u16string> texts;
};

TEST_F(InputTest, CodeNamesComeFromTheLanguageTexts) {
    startInput();
    // The texts object is a temporary that is gone after this statement, so the names checked
    // below must not depend on it.
    input().fillInputCodeNames(NumberedTexts());
    // Named keys take consecutive texts and skip unnamed codes: 0x53 has text 93, 0x54 falls back
    // to text 10 with its decimal code 84, and 0x56 goes on with 94. Each controller spans 48
    // codes from 256, so 259 and 307 are the same control on controllers 1 and 2. The fourth ends
    // at 447, and the mouse names start at 448.
    const struct {
        int code;
        std::u16string name;
    } cases[] = {
        {0, u""},
        {1, u"t11"},
        {0x53, u"t93"},
        {0x54, u"t10-84"},
        {0x56, u"t94"},
        {0xED, u"t154"},
        {0xEE, u"t10-238"},
        {256, u"(1) t155"},
        {259, u"(1) t158"},
        {260, u"t10-260"},
        {271, u"t10-271"},
        {272, u"(1) t159"},
        {303, u"(1) t190"},
        {304 + 3, u"(2) t158"},
        {400 + 47, u"(4) t190"},
        {448, u"t191"},
        {455, u"t198"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(input().inputCodeNames[c.code], c.name) << c.code;
    }
}

TEST_F(InputTest, ClickBetweenTwoFramesReadsDownForExactlyOneFrame) {
    startInput();
    frame();
    // Press and release both arrive before any frame. The press must still be seen as a hit, with
    // the release put off to the following frame.
    input().onMouseButtonDown(10, 10, platform::MOUSE_BUTTON_RIGHT);
    input().onMouseButtonUp(10, 10, platform::MOUSE_BUTTON_RIGHT);
    frame();
    EXPECT_TRUE(input().isMouseButtonHit(1));
    frame();
    EXPECT_TRUE(input().isMouseButtonReleased(1));
    EXPECT_FALSE(input().isMouseButtonDown(1));

    // Held across two frames, the button is past its hit frame and simply down.
    input().onMouseButtonDown(10, 10, platform::MOUSE_BUTTON_MIDDLE);
    frame();
    frame();
    EXPECT_TRUE(input().isMouseButtonDown(2));
    EXPECT_FALSE(input().isMouseButtonHit(2));
    input().onMouseButtonUp(10, 10, platform::MOUSE_BUTTON_MIDDLE);
    frame();
    EXPECT_TRUE(input().isMouseButtonReleased(2));

    // Button numbers outside the known ones are dropped, and asking about such numbers gives false
    // and does not read outside the state.
    input().onMouseButtonDown(10, 10, 7);
    input().onMouseButtonDown(10, 10, -1);
    frame();
    for (int b : {-1, 3, 4, 7}) {
        EXPECT_FALSE(input().isMouseButtonDown(b)) << b;
        EXPECT_FALSE(input().isMouseButtonHit(b)) << b;
        EXPECT_FALSE(input().isMouseButtonReleased(b)) << b;
    }
}

TEST_F(InputTest, CharactersTypedBetweenFramesReachTheFramesOneEachInOrder) {
    startInput();
    // Backspace and carriage return travel through the same queue as letters and keep their place
    // in it.
    for (char16_t c : std::u16string(u"ab\b\r")) {
        input().onCharacterTyped(c);
    }
    std::u16string seen;
    // Five frames for four characters: the last one shows that an empty queue yields 0 and not a
    // repeat of the final character.
    for (int i = 0; i < 5; ++i) {
        frame();
        seen.push_back(input().typedCharacter);
        // The end of the engine's frame.
        input().typedCharacter = 0;
    }
    EXPECT_EQ(seen, std::u16string(u"ab\b\r") + u'\0');
    // No frame runs in this loop, so nothing is taken out and the ten surplus characters meet a
    // full queue.
    for (size_t i = 0; i < RyxInput::MAX_PENDING_CHARACTERS + 10; ++i) {
        input().onCharacterTyped(u'x');
    }
    EXPECT_EQ(input().pendingCharacters.size(), RyxInput::MAX_PENDING_CHARACTERS);
}

// A 1000 by 480 window showing the fov in an 800 by 480 viewport between bars of 100 pixels.
TEST_F(InputTest, MousePointerIsInScreenUnitsWithTheWheelAsDepth) {
    startInput();
    // The viewport is as wide as the fov, so the scale is 1 and just the left bar is subtracted.
    // Window y grows downwards and pointer y upwards: (500, 240) gives (400, 240), and window y
    // 480 gives 0. Points in the bars or outside the window are clamped to the nearest edge.
    input().screenMapping.viewportLeft = 100;
    input().screenMapping.viewportRight = 900;
    input().initPointer();
    const struct {
        int x, y;
        V3 pointer;
    } cases[] = {
        {100, 480, V3(0, 0, 0)}, {500, 240, V3(400, 240, 0)}, {900, 0, V3(800, 480, 0)},
        {50, 600, V3(0, 0, 0)},  {990, -30, V3(800, 480, 0)},
    };
    for (const auto& c : cases) {
        input().onMouseMove(c.x, c.y);
        frame();
        EXPECT_EQ(input().pointer, c.pointer) << c.x << "," << c.y;
    }
    // Bringing the pointer to a known place and running a frame first leaves the next frame's
    // delta to the wheel alone.
    input().onMouseMove(500, 240);
    frame();
    input().onMouseWheel(platform::WHEEL_DELTA);
    input().onMouseWheel(platform::WHEEL_DELTA);
    frame();
    // Two notches of 120 that arrive before one frame add up to 240.
    EXPECT_EQ(input().pointer, V3(400, 240, 240));
    EXPECT_EQ(input().pointerDelta, V3(0, 0, 240));
}

// Counts the input mode changes it is told about.
class ModeListener : public RyxBase {
  public:
    void onInputModeChange() override { ++changes; }
    int changes = 0;
};

TEST_F(InputTest, InputModeChangesReachEveryObjectOnce) {
    startInput();
    ModeListener listener;
    // Counted after the listener is created, so that the number includes it and can be compared
    // with the one in the log.
    const int objects = (*engine)->allObjects.countChildren();
    // Setting up the pointer centres it and enters touch mode, which is the first change the
    // listener sees.
    input().initPointer();
    EXPECT_EQ(input().inputMode, RyxInput::INPUT_MODE_TOUCH);
    EXPECT_EQ(input().pointer, V3(400, 240, 0));
    EXPECT_EQ(listener.changes, 1);

    // The mode changes inside the event handler, without waiting for a frame.
    input().onMouseMove(20, 30);
    EXPECT_EQ(input().inputMode, RyxInput::INPUT_MODE_MOUSE);
    EXPECT_EQ(listener.changes, 2);
    // The log's length catches even a single extra line from events that keep the current mode.
    const size_t logSize = log().size();
    input().onMouseButtonDown(20, 30, platform::MOUSE_BUTTON_LEFT);
    input().setInputMode(RyxInput::INPUT_MODE_MOUSE);
    input().onMouseWheel(120);
    EXPECT_EQ(log().size(), logSize) << "no change, no log line";
    EXPECT_EQ(listener.changes, 2);

    input().onTouchDown(5000, 6000, 7);
    EXPECT_EQ(input().inputMode, RyxInput::INPUT_MODE_TOUCH);
    EXPECT_EQ(listener.changes, 3);
    EXPECT_TRUE(logHas("RyxInput::setInputMode(): Setting input mode to 1\r\n"));
    EXPECT_TRUE(logHas("RyxInput::setInputMode(): Notifying " + std::to_string(objects) + " objects.\r\n"));
}

TEST_F(InputTest, PausingEndsContactsAndReleasesButtonsButKeepsKeys) {
    startInput();
    frame();
    injectKeyboardKey(platform::DIK_A, true);
    input().onMouseButtonDown(10, 10, platform::MOUSE_BUTTON_LEFT);
    input().onTouchDown(1000, 1000, 3);
    frame();
    // The left mouse button opens a contact just as a finger does, so there are two.
    ASSERT_EQ(input().contacts.countChildren(), 2);
    // This transition must leave contacts and buttons alone; the next one ends them.
    input().onRYXmodeChange(MODE_PAUSED, MODE_FROZEN);
    EXPECT_EQ(input().contacts.countChildren(), 2);
    EXPECT_TRUE(input().isMouseButtonDown(0));

    input().onRYXmodeChange(MODE_OK, MODE_PAUSED);
    EXPECT_EQ(input().contacts.countChildren(), 0);
    EXPECT_FALSE(input().isMouseButtonDown(0));
    EXPECT_TRUE(input().isKeyDown(platform::DIK_A));
    // No button-up event was sent, so another frame shows that the button is not picked up again
    // from the earlier press.
    frame();
    EXPECT_FALSE(input().isMouseButtonDown(0)) << "a button held while away reads up until pressed again";
    EXPECT_EQ(input().getContact(0), nullptr);
}

// A virtual controller attached before the input system starts, with a handle to move its controls.
class VirtualPad {
  public:
    explicit VirtualPad(const char* name) {
        // SDL counts subsystem starts, so this one, paired with the quit in the destructor, keeps
        // joysticks available for the pad's whole life whatever the input system does.
        SDL_InitSubSystem(SDL_INIT_JOYSTICK);
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = 2;
        desc.nbuttons = 16;
        desc.nhats = 1;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach leaves the handle null, which tests check before moving any control.
        joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
    }
    ~VirtualPad() {
        if (joystick) {
            // Read before closing, since the handle cannot be used afterwards. The instance
            // identifier stays the same, while device indices shift as devices come and go, so the
            // index to detach is looked up afresh.
            const SDL_JoystickID instance = SDL_JoystickInstanceID(joystick);
            SDL_JoystickClose(joystick);
            for (int index = 0; index < SDL_NumJoysticks(); ++index) {
                if (SDL_JoystickGetDeviceInstanceID(index) == instance) {
                    SDL_JoystickDetachVirtual(index);
                }
            }
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }
    // A copy would close and detach the same device twice.
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    // Deflection in thousandths of full scale, right and down positive.
    void setStick(int x, int y) {
        // Thousandths are scaled to the signed 16-bit axis range, with the fraction cut off: 700
        // becomes 22936 and -500 becomes -16383.
        SDL_JoystickSetVirtualAxis(joystick, 0, static_cast<Sint16>(x * 32767 / 1000));
        SDL_JoystickSetVirtualAxis(joystick, 1, static_cast<Sint16>(y * 32767 / 1000));
    }

    SDL_Joystick* joystick = nullptr;
};

TEST_F(InputTest, ControllerStickHatAndButtonsBecomeInputCodes) {
    // Attached before startInput, because that is when controllers are enumerated.
    VirtualPad pad("Pad One");
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    startInput();
    ASSERT_EQ(input().numJoysticks, 1);
    EXPECT_EQ(input().joystickNames[0], u"(1) Pad One");
    EXPECT_TRUE(logHas("RyxInput::enumerateCallback(): Enumerating joystick: Pad One (Pad One)\r\n"));
    EXPECT_TRUE(logHas("RyxInput::enumerateCallback(): Using 'Pad One' as joystick 0.\r\n"));
    frame();

    // The dead zone of 0.2 is removed and the rest stretched to full range: 0.7 gives (0.7 - 0.2)
    // / 0.8 = 0.625, 0.5 gives 0.375 and 0.15 gives 0. SDL's y points down and the result's points
    // up, so signs flip. A direction code needs more than the 0.375 deflection, and in the last
    // case stick left and hat right cancel out.
    const struct {
        int x, y;
        uint8_t hat;
        float analogueX, analogueY;
        float padX, padY;
        bool up, down, left, right;
    } cases[] = {
        {150, 0, SDL_HAT_CENTERED, 0, 0, 0, 0, false, false, false, false},
        {700, 0, SDL_HAT_CENTERED, 0.625f, 0, 0, 0, false, false, false, true},
        {0, -500, SDL_HAT_CENTERED, 0, 0.375f, 0, 0, false, false, false, false},
        {0, 700, SDL_HAT_CENTERED, 0, -0.625f, 0, 0, false, true, false, false},
        {0, 0, SDL_HAT_RIGHTUP, 0, 0, 1, 1, true, false, false, true},
        {0, 0, SDL_HAT_LEFTDOWN, 0, 0, -1, -1, false, true, true, false},
        {-1000, 0, SDL_HAT_RIGHT, -1, 0, 1, 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        pad.setStick(c.x, c.y);
        SDL_JoystickSetVirtualHat(pad.joystick, 0, c.hat);
        frame();
        const V3 analogue = input().getJoystickAnalogue(0);
        const V3 hat = input().getJoystickPad(0);
        // The tolerance covers the rounding to whole axis steps.
        EXPECT_NEAR(analogue.x, c.analogueX, 0.002f) << c.x;
        EXPECT_NEAR(analogue.y, c.analogueY, 0.002f) << c.y;
        EXPECT_EQ(hat, V3(c.padX, c.padY, 0)) << int(c.hat);
        EXPECT_EQ(input().isKeyDown(JOYSTICK_1 + RyxInput::JOYSTICK_UP), c.up) << c.x << "," << c.y;
        EXPECT_EQ(input().isKeyDown(JOYSTICK_1 + RyxInput::JOYSTICK_DOWN), c.down) << c.x << "," << c.y;
        EXPECT_EQ(input().isKeyDown(JOYSTICK_1 + RyxInput::JOYSTICK_LEFT), c.left) << c.x << "," << c.y;
        EXPECT_EQ(input().isKeyDown(JOYSTICK_1 + RyxInput::JOYSTICK_RIGHT), c.right) << c.x << "," << c.y;
    }

    // Stick and hat still hold the last case, which sets no direction code, so the button is the
    // only new press.
    SDL_JoystickSetVirtualButton(pad.joystick, 5, SDL_PRESSED);
    frame();
    EXPECT_TRUE(input().isKeyHit(JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE + 5));
    EXPECT_EQ(input().getKeyPressed(), JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE + 5);
    frame();
    EXPECT_FALSE(input().isKeyHit(JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE + 5));
    EXPECT_TRUE(input().isKeyDown(JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE + 5));
    // One index is negative, one is a slot without a device and one is past the four slots; all
    // answer with a zero vector.
    for (int j : {-1, 1, 4}) {
        EXPECT_EQ(input().getJoystickAnalogue(j), V3()) << j;
        EXPECT_EQ(input().getJoystickPad(j), V3()) << j;
    }
    // Starts at the second controller's codes and runs to the end of the range, to show that one
    // pad does not leak into other slots or the mouse.
    for (int code = RyxInput::JOYSTICK_CODE_BASE + RyxInput::JOYSTICK_CODE_STRIDE;
         code < RyxInput::INPUT_CODE_COUNT; ++code) {
        EXPECT_FALSE(input().isKeyDown(code)) << code;
    }
}

// Without keyboard tracking the controller codes still get their previous states.
TEST_F(InputTest, ControllerButtonIsHitOnceWithoutKeyboardTracking) {
    VirtualPad pad("Pad One");
    ASSERT_NE(pad.joystick, nullptr) << SDL_GetError();
    startInput("[RyxInput]\r\nbTrackKeyboard=No\r\n");
    // With tracking off there is no keyboard device at all, so the frame has to update controller
    // states without it.
    EXPECT_EQ(input().keyboardDevice, nullptr);
    frame();
    SDL_JoystickSetVirtualButton(pad.joystick, 0, SDL_PRESSED);
    frame();
    EXPECT_TRUE(input().isKeyHit(JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE));
    frame();
    // The button is still pressed. It stops being a hit only because the previous frame's state
    // was kept for comparison.
    EXPECT_FALSE(input().isKeyHit(JOYSTICK_1 + RyxInput::JOYSTICK_BUTTON_BASE));
}

TEST_F(InputTest, FifthControllerIsIgnored) {
    // Held by pointer because a pad can be neither copied nor moved when the vector grows.
    std::vector<std::unique_ptr<VirtualPad>> pads;
    for (const char* name : {"P1", "P2", "P3", "P4", "P5"}) {
        pads.push_back(std::make_unique<VirtualPad>(name));
        ASSERT_NE(pads.back()->joystick, nullptr) << SDL_GetError();
    }
    startInput();
    EXPECT_EQ(input().numJoysticks, 4);
    EXPECT_EQ(input().joystickNames[3], u"(4) P4");
    // The fifth pad is still enumerated and logged, then turned away because the four slots are
    // taken.
    EXPECT_TRUE(logHas("RyxInput::enumerateCallback(): Enumerating joystick: P5 (P5)\r\n"));
    EXPECT_TRUE(logHas("RyxInput::enumerateCallback(): Too many joysticks.\r\n"));
    EXPECT_FALSE(logHas("Using 'P5'"));
}

TEST_F(InputTest, NoControllerIsLogged) {
    // Starts with default settings, where joystick tracking is on, so the search runs and reports
    // that it found nothing.
    startInput();
    EXPECT_EQ(input().numJoysticks, 0);
    EXPECT_TRUE(logHas("RyxInput::RyxInput(): Did not find any joysticks.\r\n"));
}

} // namespace
