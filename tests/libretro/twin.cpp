// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "twin.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include "machine/controls/held_keys.h"
#include "machine/controls/keys.h"
#include "machine/controls/pads.h"
#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/picture/crc32.h"
#include "machine/picture/picture.h"
#include "machine/speaker.h"
#include "shell/entry.h"

namespace {

namespace key = machine::key;
using machine::PadControl;

// The keys the sessions type, as a PC keyboard has them.
int machineKey(unsigned code) {
    static const std::map<unsigned, int> keys = {
        {RETROK_SPACE, key::Space},
        {RETROK_p, key::P},
        {RETROK_s, key::S},
        {RETROK_q, key::Q},
        {RETROK_RETURN, key::Enter},
        {RETROK_ESCAPE, key::Esc},
        {RETROK_RSHIFT, key::RightShift},
        {RETROK_LSHIFT, key::LeftShift},
        {RETROK_LCTRL, key::LeftCtrl},
        {RETROK_END, key::End},
        {RETROK_UP, key::Up},
        {RETROK_DOWN, key::Down},
        {RETROK_u, key::U},
    };
    auto k = keys.find(code);
    if (k == keys.end())
        throw std::logic_error("the twin has no key for RETROK " + std::to_string(code));
    return k->second;
}

// The RetroPad's buttons where the standard pad has them: B at the bottom, A on the right.
machine::PadControls padControls(unsigned held) {
    static const std::map<unsigned, PadControl> buttons = {
        {RETRO_DEVICE_ID_JOYPAD_B, PadControl::A},
        {RETRO_DEVICE_ID_JOYPAD_A, PadControl::B},
        {RETRO_DEVICE_ID_JOYPAD_Y, PadControl::X},
        {RETRO_DEVICE_ID_JOYPAD_X, PadControl::Y},
        {RETRO_DEVICE_ID_JOYPAD_L, PadControl::LeftShoulder},
        {RETRO_DEVICE_ID_JOYPAD_R, PadControl::RightShoulder},
        {RETRO_DEVICE_ID_JOYPAD_SELECT, PadControl::Back},
        {RETRO_DEVICE_ID_JOYPAD_START, PadControl::Start},
        {RETRO_DEVICE_ID_JOYPAD_UP, PadControl::DpadUp},
        {RETRO_DEVICE_ID_JOYPAD_DOWN, PadControl::DpadDown},
        {RETRO_DEVICE_ID_JOYPAD_LEFT, PadControl::DpadLeft},
        {RETRO_DEVICE_ID_JOYPAD_RIGHT, PadControl::DpadRight},
    };
    machine::PadReport report;
    for (const auto& [id, control] : buttons)
        if ((held >> id) & 1)
            report.buttons |= machine::bitOf(control);
    report.leftTrigger = (held >> RETRO_DEVICE_ID_JOYPAD_L2) & 1;
    report.rightTrigger = (held >> RETRO_DEVICE_ID_JOYPAD_R2) & 1;
    return machine::controlsOf(report);
}

// The frontend's input of a frame, given to the machine at `now`: true when any reached it.
class Input {
  public:
    bool give(const FrameEvents& e, int64_t now) {
        bool came = !e.keys.empty();
        for (const KeyEvent& k : e.keys) {
            if (k.down)
                machine::keyDown(machineKey(k.code));
            else
                machine::keyUp(machineKey(k.code));
        }
        came |= pads_.set(0, padControls(e.pad), now);
        came |= held_.repeat(now);
        if (e.mouseX || e.mouseY) {
            machine::mouseMove(e.mouseX, e.mouseY);
            came = true;
        }
        if (e.mouseButtons != buttons_) {
            buttons_ = e.mouseButtons;
            machine::mouseButtons(buttons_);
            came = true;
        }
        return came;
    }

  private:
    machine::HeldKeys held_;
    machine::Pads pads_{held_};
    int buttons_ = 0;
};

} // namespace

uint32_t pictureCrc(bool graphics) {
    static const uint8_t black[64000] = {};
    static const uint8_t dark[256][3] = {};
    return graphics ? machine::pictureChecksum(machine::frameBuffer(), machine::palette())
                    : machine::pictureChecksum(black, dark);
}

int64_t frameEndMicros(int64_t n, int rate) {
    return n * 1000000000 / rate;
}

TwinRun runTwin(const Session& session, int frames, int rate, machine::SpeakerSound sound) {
    TwinRun run;
    machine::Headless screen;
    screen.keep = {true, false, false};
    screen.nap = 1000000; // as the core's backend naps: input ends its waits
    screen.timeLimit = frameEndMicros(frames, rate);
    machine::install(&screen);
    Input input;
    input.give(session.at(1), 0);
    for (int n = 1; n <= frames; ++n)
        screen.watch(frameEndMicros(n, rate), [&, n] {
            run.pictures.push_back(pictureCrc(screen.graphics));
            return n < frames && input.give(session.at(n + 1), frameEndMicros(n, rate));
        });
    // The run ends with the program or at the last frame's end.
    machine::runToEnd(Main);
    // A program that has ended shows what it left.
    uint32_t last = pictureCrc(screen.graphics);
    run.pictures.resize(static_cast<size_t>(frames), last);

    machine::Speaker speaker(48000, sound);
    for (const machine::Headless::Tone& t : screen.tones)
        speaker.change(t.at, t.hz);
    std::vector<float> samples(static_cast<size_t>(frameEndMicros(frames, rate) * 48000 / 1000000));
    speaker.render(samples.data(), samples.size());
    for (float s : samples) {
        auto v = static_cast<int16_t>(s * 32767);
        run.sound.push_back(v);
        run.sound.push_back(v);
    }
    return run;
}
