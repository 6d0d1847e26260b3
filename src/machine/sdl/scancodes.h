#pragma once
// SDL's scan codes (USB HID usages) as the PC keyboard scan codes of machine/keys.h.

namespace machine::sdl {

// The machine key of an SDL_Scancode, or 0 for a key a PC keyboard of the time did not have
// (the Windows keys, the menu key, media keys) or that gives nothing to a DOS program
// (PrintScreen, Pause).
int keyOfScancode(int scancode);

} // namespace machine::sdl
