#pragma once
// Keys are named by their PC keyboard scan codes (set 1); keys that send an E0 prefix on a PC
// keyboard (right Ctrl and Alt, the grey cursor block, keypad Enter and /) carry kExtended.
namespace machine::key {

constexpr int kExtended = 0x100;

enum : int {
    Esc = 0x01,
    Digit1 = 0x02, // Digit1..Digit0 are 0x02..0x0B
    Digit0 = 0x0B,
    Minus = 0x0C,
    Equals = 0x0D,
    Backspace = 0x0E,
    Tab = 0x0F,
    Q = 0x10,
    W, E, R, T, Y, U, I, O, P,
    LeftBracket = 0x1A,
    RightBracket = 0x1B,
    Enter = 0x1C,
    LeftCtrl = 0x1D,
    A = 0x1E,
    S, D, F, G, H, J, K, L,
    Semicolon = 0x27,
    Quote = 0x28,
    Backquote = 0x29,
    LeftShift = 0x2A,
    Backslash = 0x2B,
    Z = 0x2C,
    X, C, V, B, N, M,
    Comma = 0x33,
    Period = 0x34,
    Slash = 0x35,
    RightShift = 0x36,
    KeypadMultiply = 0x37,
    LeftAlt = 0x38,
    Space = 0x39,
    CapsLock = 0x3A,
    F1 = 0x3B, // F1..F10 are 0x3B..0x44
    F10 = 0x44,
    NumLock = 0x45,
    ScrollLock = 0x46,
    Keypad7 = 0x47, // the keypad without NumLock: Home, Up, PgUp, -, Left, 5, Right, +, End,
    Keypad8 = 0x48, // Down, PgDn, Ins, Del
    Keypad9 = 0x49,
    KeypadMinus = 0x4A,
    Keypad4 = 0x4B,
    Keypad5 = 0x4C,
    Keypad6 = 0x4D,
    KeypadPlus = 0x4E,
    Keypad1 = 0x4F,
    Keypad2 = 0x50,
    Keypad3 = 0x51,
    Keypad0 = 0x52,
    KeypadPeriod = 0x53,
    F11 = 0x57,
    F12 = 0x58,
    KeypadEnter = kExtended | 0x1C,
    RightCtrl = kExtended | 0x1D,
    KeypadDivide = kExtended | 0x35,
    RightAlt = kExtended | 0x38,
    Home = kExtended | 0x47,
    Up = kExtended | 0x48,
    PageUp = kExtended | 0x49,
    Left = kExtended | 0x4B,
    Right = kExtended | 0x4D,
    End = kExtended | 0x4F,
    Down = kExtended | 0x50,
    PageDown = kExtended | 0x51,
    Insert = kExtended | 0x52,
    Delete = kExtended | 0x53,
};

} // namespace machine::key
