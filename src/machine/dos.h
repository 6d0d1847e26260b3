// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The services the game was written against: the video BIOS, the frame buffer at A000h, the
// DOS console, the BIOS shift byte, the mouse driver, the PC speaker and the C runtime's clock
// and files. Game code reaches the machine only through these calls.
#include <cstdint>
#include <cstdio>

namespace machine {
// The frame buffer, and whether the picture changed since it was last shown. The core owns it;
// peek and poke, the game's most frequent calls, reach it inline.
struct Vram {
    uint8_t bytes[65536];
    bool changed;
};
extern Vram vram;
} // namespace machine

namespace dos {

// Video BIOS (int 10h).
void setVideoMode(int mode); // 0x13: 320x200x256, cleared, default palette; 0x03: text
void getPaletteEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b); // 6-bit components
void setPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b);

// The graphics frame buffer. Addresses are 16-bit offsets into the segment: 0..63999 are
// visible, 64000..65535 an unseen tail.
inline uint8_t peek(uint16_t address) {
    return machine::vram.bytes[address];
}
inline void poke(uint16_t address, uint8_t value) {
    machine::vram.bytes[address] = value;
    // Testing the flag first spares a second store on every pixel; it is nearly always set.
    if (__builtin_expect(!machine::vram.changed, 0))
        machine::vram.changed = true;
}

// DOS console input and the BIOS shift byte (bit 0 right Shift, 1 left Shift, 2 Ctrl, 3 Alt).
int kbhit();
int getch(); // one byte; a key without a character code gives 0, then its scan code
uint8_t shiftState();

// Mouse driver (int 33h).
int mouseReset();                               // -1 when a driver is present, 0 when not
void mouseStatus(int& x, int& y, int& buttons); // buttons: bit 0 left, bit 1 right
void mouseMotion(int& dx, int& dy);             // mickeys since the last call

// C runtime.
long clock(); // BIOS ticks since the program started, 18.2 a second
void delay(unsigned ms);
void sound(unsigned hz); // PC speaker square wave; 18 Hz or less is ignored
void nosound();
int rand(); // 0..32767, the same sequence every run
[[noreturn]] void exit(int status);

// The runtime's file streams for the data files, safe whatever a name stands for. fopenRead is
// fopen's "rb" that never waits (opening a FIFO would wait for a writer for ever) and gives only
// a regular file: a directory, FIFO, socket or device counts as a file that cannot be opened.
// fopenNew is fopen's "wb" for a name that does not exist yet: an existing file is never
// emptied. Both give nullptr when they cannot.
FILE* fopenRead(const char* name);
FILE* fopenNew(const char* name);

} // namespace dos
