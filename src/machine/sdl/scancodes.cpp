#include "machine/sdl/scancodes.h"

#include <SDL_scancode.h>

#include "machine/keys.h"

namespace machine::sdl {
namespace {

struct Pair {
    SDL_Scancode scancode;
    int key;
};

constexpr Pair kKeys[] = {
    {SDL_SCANCODE_ESCAPE, key::Esc},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, key::Digit0},
    {SDL_SCANCODE_MINUS, key::Minus},
    {SDL_SCANCODE_EQUALS, key::Equals},
    {SDL_SCANCODE_BACKSPACE, key::Backspace},
    {SDL_SCANCODE_TAB, key::Tab},
    {SDL_SCANCODE_Q, key::Q},
    {SDL_SCANCODE_W, key::W},
    {SDL_SCANCODE_E, key::E},
    {SDL_SCANCODE_R, key::R},
    {SDL_SCANCODE_T, key::T},
    {SDL_SCANCODE_Y, key::Y},
    {SDL_SCANCODE_U, key::U},
    {SDL_SCANCODE_I, key::I},
    {SDL_SCANCODE_O, key::O},
    {SDL_SCANCODE_P, key::P},
    {SDL_SCANCODE_LEFTBRACKET, key::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, key::RightBracket},
    {SDL_SCANCODE_RETURN, key::Enter},
    {SDL_SCANCODE_LCTRL, key::LeftCtrl},
    {SDL_SCANCODE_A, key::A},
    {SDL_SCANCODE_S, key::S},
    {SDL_SCANCODE_D, key::D},
    {SDL_SCANCODE_F, key::F},
    {SDL_SCANCODE_G, key::G},
    {SDL_SCANCODE_H, key::H},
    {SDL_SCANCODE_J, key::J},
    {SDL_SCANCODE_K, key::K},
    {SDL_SCANCODE_L, key::L},
    {SDL_SCANCODE_SEMICOLON, key::Semicolon},
    {SDL_SCANCODE_APOSTROPHE, key::Quote},
    {SDL_SCANCODE_GRAVE, key::Backquote},
    {SDL_SCANCODE_LSHIFT, key::LeftShift},
    {SDL_SCANCODE_BACKSLASH, key::Backslash},
    {SDL_SCANCODE_NONUSHASH, key::Backslash}, // the same key on an ISO keyboard
    {SDL_SCANCODE_Z, key::Z},
    {SDL_SCANCODE_X, key::X},
    {SDL_SCANCODE_C, key::C},
    {SDL_SCANCODE_V, key::V},
    {SDL_SCANCODE_B, key::B},
    {SDL_SCANCODE_N, key::N},
    {SDL_SCANCODE_M, key::M},
    {SDL_SCANCODE_COMMA, key::Comma},
    {SDL_SCANCODE_PERIOD, key::Period},
    {SDL_SCANCODE_SLASH, key::Slash},
    {SDL_SCANCODE_RSHIFT, key::RightShift},
    {SDL_SCANCODE_KP_MULTIPLY, key::KeypadMultiply},
    {SDL_SCANCODE_LALT, key::LeftAlt},
    {SDL_SCANCODE_SPACE, key::Space},
    {SDL_SCANCODE_CAPSLOCK, key::CapsLock},
    {SDL_SCANCODE_F1, key::F1},
    {SDL_SCANCODE_F2, key::F1 + 1},
    {SDL_SCANCODE_F3, key::F1 + 2},
    {SDL_SCANCODE_F4, key::F1 + 3},
    {SDL_SCANCODE_F5, key::F1 + 4},
    {SDL_SCANCODE_F6, key::F1 + 5},
    {SDL_SCANCODE_F7, key::F1 + 6},
    {SDL_SCANCODE_F8, key::F1 + 7},
    {SDL_SCANCODE_F9, key::F1 + 8},
    {SDL_SCANCODE_F10, key::F10},
    {SDL_SCANCODE_NUMLOCKCLEAR, key::NumLock},
    {SDL_SCANCODE_SCROLLLOCK, key::ScrollLock},
    {SDL_SCANCODE_KP_7, key::Keypad7},
    {SDL_SCANCODE_KP_8, key::Keypad8},
    {SDL_SCANCODE_KP_9, key::Keypad9},
    {SDL_SCANCODE_KP_MINUS, key::KeypadMinus},
    {SDL_SCANCODE_KP_4, key::Keypad4},
    {SDL_SCANCODE_KP_5, key::Keypad5},
    {SDL_SCANCODE_KP_6, key::Keypad6},
    {SDL_SCANCODE_KP_PLUS, key::KeypadPlus},
    {SDL_SCANCODE_KP_1, key::Keypad1},
    {SDL_SCANCODE_KP_2, key::Keypad2},
    {SDL_SCANCODE_KP_3, key::Keypad3},
    {SDL_SCANCODE_KP_0, key::Keypad0},
    {SDL_SCANCODE_KP_PERIOD, key::KeypadPeriod},
    {SDL_SCANCODE_F11, key::F11},
    {SDL_SCANCODE_F12, key::F12},
    {SDL_SCANCODE_KP_ENTER, key::KeypadEnter},
    {SDL_SCANCODE_RCTRL, key::RightCtrl},
    {SDL_SCANCODE_KP_DIVIDE, key::KeypadDivide},
    {SDL_SCANCODE_RALT, key::RightAlt},
    {SDL_SCANCODE_HOME, key::Home},
    {SDL_SCANCODE_UP, key::Up},
    {SDL_SCANCODE_PAGEUP, key::PageUp},
    {SDL_SCANCODE_LEFT, key::Left},
    {SDL_SCANCODE_RIGHT, key::Right},
    {SDL_SCANCODE_END, key::End},
    {SDL_SCANCODE_DOWN, key::Down},
    {SDL_SCANCODE_PAGEDOWN, key::PageDown},
    {SDL_SCANCODE_INSERT, key::Insert},
    {SDL_SCANCODE_DELETE, key::Delete},
};

} // namespace

int keyOfScancode(int scancode) {
    for (const Pair& p : kKeys)
        if (p.scancode == scancode)
            return p.key;
    return 0;
}

} // namespace machine::sdl
