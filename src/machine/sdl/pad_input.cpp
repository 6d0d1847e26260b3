// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/pad_input.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace machine::sdl {
namespace {

// A pad is in use for this long after it last pressed or let go of something.
constexpr int64_t kInUseMicros = 1000000;

// ZARVOK_VIRTUAL_PAD=1 plugs in a pad that nobody presses: a measuring aid for the idle figures
// with a pad connected, never needed to play.
void attachVirtualPadWhenAsked() {
    const char* on = std::getenv("ZARVOK_VIRTUAL_PAD");
    if (on && *on && std::strcmp(on, "0") != 0)
        attachVirtualPad("Zarvok virtual pad");
}

} // namespace

int attachVirtualPad(const char* name) {
    SDL_VirtualJoystickDesc pad{};
    pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    pad.naxes = SDL_CONTROLLER_AXIS_MAX;
    pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    pad.name = name;
    return SDL_JoystickAttachVirtualEx(&pad);
}

void PadInput::start() {
    if (started_)
        return;
    started_ = true;
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return; // no pads: the keyboard and the mouse play
    attachVirtualPadWhenAsked();
}

bool PadInput::inUse(int64_t now) const {
    return !open_.empty() && (pads_.holding() || now - lastNews_ < kInUseMicros);
}

void PadInput::update() {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        SDL_GameControllerUpdate();
}

bool PadInput::event(const SDL_Event& event, int64_t now) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        plugIn(event.cdevice.which);
        return false;
    case SDL_CONTROLLERDEVICEREMOVED:
        pullOut(event.cdevice.which);
        return false;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        return button(event.cbutton, now);
    case SDL_CONTROLLERAXISMOTION:
        return axis(event.caxis, now);
    default:
        return false;
    }
}

bool PadInput::button(const SDL_ControllerButtonEvent& event, int64_t now) {
    auto pad = open_.find(event.which);
    if (pad == open_.end())
        return false;
    for (const PadRow& row : padRows())
        if (row.sdlButton >= 0 && row.sdlButton == event.button) {
            if (event.state == SDL_PRESSED)
                pad->second.report.buttons |= bitOf(row.control);
            else
                pad->second.report.buttons &= ~bitOf(row.control);
        }
    return report(pad->first, pad->second.report, now);
}

bool PadInput::axis(const SDL_ControllerAxisEvent& event, int64_t now) {
    auto pad = open_.find(event.which);
    if (pad == open_.end())
        return false;
    PadReport& r = pad->second.report;
    double travel = event.value / 32767.0;
    switch (event.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        r.stickX = travel;
        break;
    case SDL_CONTROLLER_AXIS_LEFTY:
        r.stickY = travel;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        r.leftTrigger = travel;
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        r.rightTrigger = travel;
        break;
    default:
        return false; // the right stick plays no part
    }
    return report(pad->first, r, now);
}

bool PadInput::report(SDL_JoystickID id, const PadReport& report, int64_t now) {
    if (!focused_ || !pads_.set(id, controlsOf(report), now))
        return false;
    lastNews_ = now;
    return true;
}

void PadInput::plugIn(int deviceIndex) {
    // A pad already open is not opened twice.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || open_.count(id))
        return;
    if (SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex))
        open_[id] = Pad{controller, PadReport{}};
}

void PadInput::pullOut(SDL_JoystickID id) {
    auto pad = open_.find(id);
    if (pad == open_.end())
        return;
    pads_.unplug(id);
    SDL_GameControllerClose(pad->second.controller);
    open_.erase(pad);
}

void PadInput::focus(bool on) {
    focused_ = on;
    if (on)
        return;
    pads_.forget();
    for (auto& pad : open_)
        pad.second.report = PadReport{};
}

void PadInput::close() {
    for (auto& pad : open_) {
        pads_.unplug(pad.first);
        SDL_GameControllerClose(pad.second.controller);
    }
    open_.clear();
}

} // namespace machine::sdl
