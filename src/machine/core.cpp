// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The machine core: DOS, BIOS and hardware services on top of the current backend, with the
// pacing rules that make a 1990s program look, sound and feel right on a fast machine.
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

#include "machine/controls/key_bytes.h"
#include "machine/controls/keys.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/picture/vgapalette.h"
#include "machine/recording/player.h"
#include "machine/recording/recorder.h"
#include "machine/results/watcher.h"
#include "machine/trace.h"
#include "machine/version.h"

namespace machine {

Vram vram = {};

namespace {

// How often input is gathered while the program computes without waiting.
constexpr int64_t kPumpMicros = 500;
// The longest nap of a poll of the clock that found nothing new.
constexpr int64_t kIdleMicros = 1000;

// The kinds of poll a loop makes: the key buffer (kbhit, getch) and the clock.
enum class Poll { Keys, Clock };

struct Core {
    Backend* backend = nullptr;
    Backend::VirtualClock* clock = nullptr; // the backend's, when its clock is virtual
    int64_t soundLead = 0, idleNap = 0;     // the backend's, asked when it was installed
    bool quantumNaps = true;                // the backend's too
    bool quantumSkipped = false;            // the last poll that found nothing did not nap
    Settings settings;

    uint8_t palette[256][3] = {};
    bool graphics = false;
    std::bitset<256> paletteWritten; // entries written since the last shown frame
    int64_t lastPresent = -kFrameMicros;
    int64_t lastPump = 0;

    // The console hands out the 0 of a two-byte keystroke and keeps the scan code for the next
    // read, and the keystroke has then left the buffer.
    using Keystroke = InputState::Keystroke;
    std::deque<Keystroke> keys; // the BIOS buffer
    int scanWaiting = -1;       // the scan code the console hands out next, if any
    uint8_t held = 0;           // the modifier keys held now (modifierBit)

    int mouseX = 320, mouseY = 100, mouseButtons = 0, mickeysX = 0, mickeysY = 0;

    int64_t audioTime = 0;
    long lastClock = -1;
    bool busy = false; // since its last poll the program waited, or took a key
    uint32_t seed = 1;

    Recorder* recorder = nullptr;
    Player* player = nullptr;
    results::Watcher* watcher = nullptr;
    uint64_t calls = 0;           // machine calls the program has made
    bool napped = false;          // in the current call a poll found nothing and napped
    bool cut = false;             // and input ended a nap early
    int64_t napLimit = INT64_MAX; // playback: no nap past the next recorded moment

    // A save state being loaded: where its recording ends, the run goes on live with these.
    Recorder* resumeRecorder = nullptr;
    InputState resumeInput;
};

Core core;

inline int64_t now() {
    return core.clock ? core.clock->now : core.backend->now();
}

// Lets the backend's time run on to `until`, or until input comes.
inline void backendWait(int64_t until) {
    if (core.clock && until < core.clock->quietUntil)
        core.clock->now = std::max(core.clock->now, until);
    else
        core.backend->waitUntil(until);
}

void present(int64_t at) {
    if (core.graphics)
        core.backend->present(vram.bytes, core.palette);
    vram.changed = false;
    core.paletteWritten.reset();
    core.lastPresent = at;
}

int64_t frameDue() {
    return core.lastPresent + kFrameMicros;
}

int64_t pumpAndPresent(int64_t t) {
    if (t - core.lastPump >= kPumpMicros) {
        core.lastPump = t;
        core.backend->pump();
    }
    if (vram.changed && t >= frameDue())
        present(t);
    return now();
}

// When a service next has work: input to gather, or a changed picture to show.
inline int64_t serviceDue() {
    int64_t pump = core.lastPump + kPumpMicros;
    return vram.changed ? std::min(pump, frameDue()) : pump;
}

// Every service starts here: gather input now and then, and show a changed picture when a
// frame is due. Gives the time it ended at. Most calls find nothing due and read the clock
// once: this part is inline.
inline int64_t service() {
    int64_t t = now();
    return t < serviceDue() ? t : pumpAndPresent(t);
}

// Waits from `t`, when a service ended, until `until`, showing frames that fall due on the way
// and letting input in.
inline void paceFrom(int64_t t, int64_t until) {
    // On a virtual clock, a wait that ends before a service or the backend has anything to do
    // is just a move of the clock (a sound() is one).
    if (core.clock && until < core.clock->quietUntil && until < serviceDue()) {
        core.clock->now = std::max(core.clock->now, until);
        return;
    }
    while (t < until) {
        backendWait(vram.changed ? std::min(until, frameDue()) : until);
        t = service();
    }
}

// The program waits: its next poll goes on at once.
inline void waitFrom(int64_t t, int64_t until) {
    core.busy = true;
    paceFrom(t, until);
}

void waitUntil(int64_t until) {
    waitFrom(service(), until);
}

// A poll found nothing new: nap, but not past the next tick or a frame that is due. A poll of
// the keys naps as long as the backend lets it, input ending the nap: a loop polls the keys once
// a pass, so a pass then lasts up to a tick and every clock read in it still sees each tick. A
// poll of the clock naps no more than a quantum: a pass may read the clock twice, and a long nap
// in the second read would carry the pass past a tick that the first read has yet to see. Where
// a wait costs more than a quantum of polling (a browser's), a clock poll naps only every other
// time: the game's loop, which reads the clock twice a pass and then polls the keys, then waits
// once a tick; a loop that polls the clock alone still naps between two of its polls.
void idle(Poll poll) {
    core.busy = false;
    int64_t nap = core.idleNap;
    if (nap <= 0) { // napping is off: the loop spins as it did on the original machine
        core.napped = true;
        service();
        return;
    }
    if (poll == Poll::Clock) {
        if (!core.quantumNaps && !core.quantumSkipped) {
            core.quantumSkipped = true;
            service();
            return;
        }
        nap = std::min(nap, kIdleMicros);
    }
    core.quantumSkipped = false;
    core.napped = true;
    int64_t t = now();
    int64_t until = std::min({t + nap, tickStart(ticksAt(t) + 1), core.napLimit});
    if (vram.changed)
        until = std::min(until, std::max(t, frameDue()));
    backendWait(until);
    if (now() < until)
        core.cut = true;
    core.lastPump = now();
    service();
}

// A poll that found nothing new naps only when it comes straight after another poll: a loop
// that already waits between its polls (delay) keeps its own pace, and a key just taken is
// handled without a pause.
void pollFoundNothing(Poll poll) {
    if (core.busy)
        core.busy = false;
    else
        idle(poll);
}

// A palette step must be seen: an entry written twice within one frame waits for the frame.
void waitFrame() {
    waitUntil(frameDue());
    present(now());
}

bool keyWaiting() {
    return !core.keys.empty() || core.scanWaiting >= 0;
}

// The next byte the console hands out; one must be waiting.
uint8_t takeKeyByte() {
    if (core.scanWaiting >= 0) {
        uint8_t scan = static_cast<uint8_t>(core.scanWaiting);
        core.scanWaiting = -1;
        return scan;
    }
    Core::Keystroke stroke = core.keys.front();
    core.keys.pop_front();
    if (stroke.count == 2)
        core.scanWaiting = stroke.bytes[1];
    return stroke.bytes[0];
}

// Of the keys held, the shift byte needs only the modifiers: one bit each.
uint8_t modifierBit(int k) {
    switch (k) {
    case key::RightShift:
        return 1;
    case key::LeftShift:
        return 2;
    case key::LeftCtrl:
        return 4;
    case key::RightCtrl:
        return 8;
    case key::LeftAlt:
        return 16;
    case key::RightAlt:
        return 32;
    default:
        return 0;
    }
}

uint8_t shiftByte() {
    uint8_t s = 0;
    if (core.held & 1)
        s |= kRightShift;
    if (core.held & 2)
        s |= kLeftShift;
    if (core.held & (4 | 8))
        s |= kCtrl;
    if (core.held & (16 | 32))
        s |= kAlt;
    return s;
}

// The speaker's timeline moves 20 us per call; the caller, whose service ended at `t`, may run
// a few ms ahead of real time. Held back, it waits until it is only half that far ahead, so that
// a sweep of a thousand calls waits a dozen times rather than at every call.
inline int64_t speakerSlot(int64_t t) {
    core.audioTime = std::max(core.audioTime + kSoundMicros, t);
    if (core.audioTime > t + core.soundLead)
        waitFrom(t, core.audioTime - core.soundLead / 2);
    return core.audioTime;
}

// ---- Recording and playback ----

using recording::Kind;
using recording::Record;

// A recording keeps an answer with its time when a playback could not work that time out: a nap
// that input ended early, or one at whose end the answer came.
void recordAnswer(Kind kind, int64_t a, int64_t b = 0, int64_t c = 0, bool found = false) {
    if (!core.recorder)
        return;
    const int64_t value[3] = {a, b, c};
    core.recorder->answer(kind, value, core.calls, now(), core.cut || (core.napped && found));
}

// Playback stops: the program ends with `status`, after a note on stderr if there is one. A
// failure keeps where (`byte`) and why it stopped with the player.
[[noreturn]] void stopPlayback(int status, const std::string& note, uint64_t byte = 0,
                               bool cut = false) {
    if (status != 0)
        core.player->stopped({now(), cut, byte, note});
    core.player = nullptr;
    if (!note.empty())
        std::fprintf(stderr, "zarvok: %s\n", note.c_str());
    core.backend->exitProgram(status);
    std::abort(); // not reached
}

// The program does something other than what the recording holds for it.
[[noreturn]] void outOfStep(const std::string& what, const Record* record) {
    std::string note =
        "the playback is out of step at machine call " + std::to_string(core.calls) + ": " + what;
    if (record)
        note += " (byte " + std::to_string(record->offset) + ")";
    const std::string& version = core.player->header().program;
    if (version != programVersion())
        note += "; it was recorded by version " + version + ", this is " + programVersion();
    stopPlayback(3, note, record ? record->offset : core.player->size());
}

[[noreturn]] void recordingCutShort() {
    stopPlayback(3,
                 "the recording has no end marker (its program was stopped outright): it "
                 "has been played to its last whole record",
                 core.player->size(), true);
}

// The playback of a save state has come to the call the state was saved in: from its start the
// run is live again, with the keyboard and the mouse as they were when it was saved. Until the
// save the program made no call after this one, so it cannot tell that they were set earlier.
void goLive() {
    core.player = nullptr;
    core.napLimit = INT64_MAX;
    core.recorder = core.resumeRecorder;
    core.resumeRecorder = nullptr;
    const InputState& input = core.resumeInput;
    core.keys.assign(input.keys.begin(), input.keys.end());
    core.scanWaiting = input.scanWaiting;
    core.held = input.held;
    core.mouseX = input.mouseX;
    core.mouseY = input.mouseY;
    core.mouseButtons = input.mouseButtons;
    core.mickeysX = input.mickeysX;
    core.mickeysY = input.mickeysY;
}

// A call begins in playback: the port's commands recorded during it, done where they were, and
// the end of a run that was stopped from outside during this call.
void playCommands() {
    Player& p = *core.player;
    const Record* r;
    while ((r = p.next()) && r->call <= core.calls) {
        if (r->call < core.calls && r->kind == Kind::End)
            outOfStep("the recorded run ended before it, the program goes on", r);
        if (r->call < core.calls)
            outOfStep(std::string("the recording holds ") + recording::kindName(r->kind) +
                          " for machine call " + std::to_string(r->call) +
                          ", which asked for nothing of the kind",
                      r);
        if (recording::isAnswer(r->kind) || (r->kind == Kind::End && r->value[1]))
            break;
        if (r->kind == Kind::End && core.resumeRecorder) {
            goLive();
            return;
        }
        paceFrom(service(), r->at);
        if (r->kind == Kind::End)
            stopPlayback(0, "");
        core.backend->doCommand(r->kind == Kind::Screenshot ? PortCommand::Screenshot
                                                            : PortCommand::Fullscreen);
        p.advance();
    }
    core.napLimit = r ? r->at : INT64_MAX;
}

// Every call of the program starts here (`keyPoll` for kbhit). Gives the time its service
// ended at.
int64_t enter(bool keyPoll = false) {
    ++core.calls;
    core.napped = core.cut = false;
    if (core.watcher)
        core.watcher->look(now(), keyPoll);
    if (core.recorder)
        core.recorder->tick(now());
    if (core.player)
        playCommands();
    return service();
}

// Playback: the answer the recording holds for this call, or the last one of its kind.
struct Reply {
    const int64_t* value;
    bool recorded; // the recording holds this call's answer, given at `at`
    int64_t at;

    // Whether the answer was there when the call began; a poll naps until it comes.
    bool arrived() const { return !recorded || at <= now(); }
};

Reply replay(Kind kind) {
    Player& p = *core.player;
    const Record* r = p.next();
    if (r && r->call == core.calls && recording::isAnswer(r->kind)) {
        if (r->kind != kind)
            outOfStep(std::string("the program asks for ") + recording::kindName(kind) +
                          ", the recording holds " + recording::kindName(r->kind),
                      r);
        p.advance(); // the record read now is the last of its kind
        const Record* given = p.last(kind);
        return {given->value, true, given->at};
    }
    if (!r && !p.complete())
        recordingCutShort();
    const Record* last = p.last(kind);
    if (!last)
        outOfStep(std::string("the program asks for ") + recording::kindName(kind) +
                      ", which the recording has not answered yet",
                  r);
    return {last->value, false, 0};
}

// A recorded answer is not given before its time.
void settle(const Reply& reply) {
    if (reply.recorded)
        paceFrom(service(), reply.at);
}

// Playback of a call that never waits: its answer, at its time.
const int64_t* replayed(Kind kind) {
    Reply reply = replay(kind);
    settle(reply);
    return reply.value;
}

// The program ends by itself: a recording ends here; a playback must end here too.
void programEnds(int status) {
    if (core.recorder)
        core.recorder->end(status, true, core.calls, now());
    if (!core.player)
        return;
    const Record* r = core.player->next();
    if (!r && !core.player->complete())
        recordingCutShort();
    if (!r || r->kind != Kind::End || r->call != core.calls || !r->value[1])
        outOfStep("the program ends (status " + std::to_string(status) +
                      ") where the recording goes on",
                  r);
    if (r->value[0] != status)
        outOfStep("the program ends with status " + std::to_string(status) +
                      ", the recording "
                      "with status " +
                      std::to_string(r->value[0]),
                  r);
    core.player = nullptr;
}

} // namespace

void install(Backend* backend, const Settings& settings) {
    core.~Core();
    new (&core) Core();
    std::memset(&vram, 0, sizeof vram);
    core.backend = backend;
    core.clock = backend->virtualClock();
    core.soundLead = backend->soundLead();
    core.idleNap = backend->idleNap();
    core.quantumNaps = backend->quantumNaps();
    core.settings = settings;
}

Backend* backend() {
    return core.backend;
}

long ticksAt(int64_t micros) {
    return static_cast<long>(micros * 1193182 / 65536000000LL);
}

int64_t tickStart(long tick) {
    return (static_cast<int64_t>(tick) * 65536000000LL + 1193181) / 1193182;
}

void keyDown(int k) {
    core.held |= modifierBit(k);
    Core::Keystroke stroke;
    stroke.count = translateKey(k, shiftByte(), stroke.bytes);
    if (stroke.count > 0 && core.keys.size() < kKeyBufferKeystrokes)
        core.keys.push_back(stroke);
}

void keyUp(int k) {
    core.held &= ~modifierBit(k);
}
void releaseKeys() {
    core.held = 0;
}

void mouseMove(int dx, int dy) {
    core.mickeysX += dx;
    core.mickeysY += dy;
    core.mouseX = std::clamp(core.mouseX + dx, 0, 639);
    core.mouseY = std::clamp(core.mouseY + dy, 0, 199);
}

void mouseButtons(int buttons) {
    core.mouseButtons = buttons & 3;
}

const uint8_t* frameBuffer() {
    return vram.bytes;
}
const uint8_t (*palette())[3] {
    return core.palette;
}
bool graphicsMode() {
    return core.graphics;
}
bool keystrokeWaiting() {
    return keyWaiting();
}

void presentIfChanged() {
    if (vram.changed)
        present(now());
}

void record(Recorder* recorder) {
    core.recorder = recorder;
}

void play(Player* player) {
    core.player = player;
}

void watch(results::Watcher* watcher) {
    core.watcher = watcher;
}

void resume(Player* player, Recorder* recorder, const InputState& input) {
    core.player = player;
    core.resumeRecorder = recorder;
    core.resumeInput = input;
}

InputState inputState() {
    InputState input;
    input.keys.assign(core.keys.begin(), core.keys.end());
    input.scanWaiting = core.scanWaiting;
    input.held = core.held;
    input.mouseX = core.mouseX;
    input.mouseY = core.mouseY;
    input.mouseButtons = core.mouseButtons;
    input.mickeysX = core.mickeysX;
    input.mickeysY = core.mickeysY;
    return input;
}

void portCommand(PortCommand command) {
    if (core.recorder)
        core.recorder->command(command == PortCommand::Screenshot ? Kind::Screenshot
                                                                  : Kind::Fullscreen,
                               core.calls, now());
}

int ending(int status) {
    if (core.watcher)
        core.watcher->finish(now());
    Recorder* recorder = core.recorder;
    if (!recorder)
        return status;
    recorder->end(status, false, core.calls, now());
    if (!recorder->failed())
        return status;
    // The player played on; what was not kept is said now, and the run is no success.
    std::fprintf(stderr,
                 "zarvok: the recording is incomplete: it stops %.2f s into the run, after byte "
                 "%llu\n",
                 static_cast<double>(recorder->keptUntil()) / 1e6,
                 static_cast<unsigned long long>(recorder->keptBytes()));
    return status == 0 ? 1 : status;
}

uint64_t calls() {
    return core.calls;
}

} // namespace machine

namespace dos {
using machine::core;
using machine::recording::Kind;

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

int kbhit() {
    machine::enter(true);
    bool hit;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::KeyHit);
        if (!reply.value[0] || !reply.arrived())
            machine::pollFoundNothing(machine::Poll::Keys);
        machine::settle(reply);
        hit = reply.value[0] != 0;
    } else {
        if (!machine::keyWaiting())
            machine::pollFoundNothing(machine::Poll::Keys);
        hit = machine::keyWaiting();
        machine::recordAnswer(Kind::KeyHit, hit, 0, 0, hit);
    }
    if (!hit)
        return 0;
    core.busy = true;
    machine::trace::event("kbhit");
    return 1;
}

int getch() {
    machine::enter();
    uint8_t c;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::Key);
        while (!reply.arrived())
            machine::idle(machine::Poll::Keys);
        c = static_cast<uint8_t>(reply.value[0]);
    } else {
        while (!machine::keyWaiting())
            machine::idle(machine::Poll::Keys);
        c = machine::takeKeyByte();
        machine::recordAnswer(Kind::Key, c, 0, 0, true);
    }
    core.busy = true;
    return c;
}

uint8_t shiftState() {
    machine::enter();
    if (core.player)
        return static_cast<uint8_t>(machine::replayed(Kind::Shift)[0]);
    uint8_t s = machine::shiftByte();
    machine::recordAnswer(Kind::Shift, s);
    return s;
}

int mouseReset() {
    machine::enter();
    if (core.player)
        return static_cast<int>(machine::replayed(Kind::MouseReset)[0]);
    int present = core.settings.mouse ? -1 : 0;
    if (present) {
        core.mickeysX = core.mickeysY = 0;
        core.mouseX = 320;
        core.mouseY = 100;
    }
    machine::recordAnswer(Kind::MouseReset, present);
    return present;
}

void mouseStatus(int& x, int& y, int& buttons) {
    machine::enter();
    if (core.player) {
        const int64_t* answer = machine::replayed(Kind::MouseStatus);
        x = static_cast<int>(answer[0]);
        y = static_cast<int>(answer[1]);
        buttons = static_cast<int>(answer[2]);
        return;
    }
    x = core.mouseX;
    y = core.mouseY;
    buttons = core.mouseButtons;
    machine::recordAnswer(Kind::MouseStatus, x, y, buttons);
}

void mouseMotion(int& dx, int& dy) {
    machine::enter();
    if (core.player) {
        const int64_t* answer = machine::replayed(Kind::MouseMotion);
        dx = static_cast<int>(answer[0]);
        dy = static_cast<int>(answer[1]);
        return;
    }
    dx = core.mickeysX;
    dy = core.mickeysY;
    core.mickeysX = core.mickeysY = 0;
    machine::recordAnswer(Kind::MouseMotion, dx, dy);
}

long clock() {
    int64_t t = machine::enter();
    long tick;
    if (core.player) {
        machine::Reply reply = machine::replay(Kind::Clock);
        if (reply.value[0] == core.lastClock || !reply.arrived())
            machine::pollFoundNothing(machine::Poll::Clock);
        machine::settle(reply);
        tick = static_cast<long>(reply.value[0]);
    } else {
        tick = machine::ticksAt(t);
        if (tick == core.lastClock) {
            machine::pollFoundNothing(machine::Poll::Clock);
            tick = machine::ticksAt(machine::now());
        }
        machine::recordAnswer(Kind::Clock, tick, 0, 0, tick != core.lastClock);
    }
    core.lastClock = tick;
    return tick;
}

void delay(unsigned ms) {
    int64_t t = machine::enter();
    machine::waitFrom(t, t + int64_t{ms} * 1000);
}

void sound(unsigned hz) {
    int64_t at = machine::speakerSlot(machine::enter());
    // The timer divisor of a tone this low does not fit in 16 bits: the call changes nothing.
    if (hz > 18)
        core.backend->speaker(at, hz);
}

void nosound() {
    core.backend->speaker(machine::speakerSlot(machine::enter()), 0);
}

int rand() {
    core.seed = core.seed * 1103515245u + 12345u;
    return static_cast<int>((core.seed >> 16) & 0x7FFF);
}

void exit(int status) {
    machine::programEnds(status);
    core.backend->exitProgram(status);
    std::abort(); // not reached: a backend never returns from exitProgram
}

} // namespace dos
