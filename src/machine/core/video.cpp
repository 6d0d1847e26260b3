// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The video BIOS and the VGA: the display mode, the frame buffer at A000h and the palette. When
// the picture is shown is pacing's (pacing.cpp).
#include <cstring>

#include "machine/core/core.h"
#include "machine/picture/vgapalette.h"

namespace machine {

Vram vram = {};

const uint8_t* frameBuffer() {
    return vram.bytes;
}
const uint8_t (*palette())[3] {
    return core.palette;
}
bool graphicsMode() {
    return core.graphics;
}

} // namespace machine

namespace dos {
using machine::core;

void setVideoMode(int mode) {
    machine::enter();
    core.graphics = mode == 0x13;
    if (core.graphics) {
        std::memset(machine::vram.bytes, 0, sizeof machine::vram.bytes);
        machine::loadDefaultPalette(core.palette);
        machine::vram.changed = true;
    }
    core.backend->showGraphics(core.graphics);
}

void getPaletteEntry(int index, uint8_t& r, uint8_t& g, uint8_t& b) {
    machine::enter();
    const uint8_t* e = core.palette[index & 0xFF];
    r = e[0];
    g = e[1];
    b = e[2];
}

void setPaletteEntry(int index, uint8_t r, uint8_t g, uint8_t b) {
    machine::enter();
    index &= 0xFF;
    if (core.paletteWritten[index])
        machine::waitFrame();
    uint8_t* e = core.palette[index];
    e[0] = r & 63;
    e[1] = g & 63;
    e[2] = b & 63;
    core.paletteWritten[index] = true;
    machine::vram.changed = true;
    core.backend->paletteWritten(machine::now(), index, e[0], e[1], e[2]);
}

} // namespace dos
