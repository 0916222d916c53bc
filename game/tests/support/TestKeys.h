#pragma once

// Keys the tests press, as the engine's key codes (DirectInput scan codes).
constexpr int KEY_ESCAPE = 1;
constexpr int KEY_RETURN = 28;
constexpr int KEY_A = 30;
constexpr int KEY_X = 45;
constexpr int KEY_C = 46;
constexpr int KEY_SPACE = 57;
constexpr int KEY_UP = 200;
constexpr int KEY_LEFT = 203;
constexpr int KEY_RIGHT = 205;
constexpr int KEY_DELETE = 211;

// The character Backspace types.
constexpr char16_t TYPED_BACKSPACE = 8;
