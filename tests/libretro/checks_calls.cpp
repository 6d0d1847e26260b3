// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// A frontend that uses the core wrongly: calls out of order, callbacks missing, keys from
// another thread. Each wrong call is a line in the frontend's log, never a crash or a hang, and
// the core works afterwards.
#include <algorithm>
#include <atomic>
#include <functional>
#include <thread>

#include "checks.h"
#include "machine/os/output_diversion.h"

namespace {

// Whether the log has grown since `before` by a line holding `words`.
bool said(size_t before, const std::string& words) {
    for (size_t i = before; i < frontend.log.size(); ++i)
        if (frontend.log[i].find(words) != std::string::npos)
            return true;
    return false;
}

// The core still plays: loaded again if need be, it runs frames with a picture.
void stillWorks() {
    frontend.core.unload_game();
    frontend.core.deinit();
    frontend.connect();
    frontend.core.init();
    expect(frontend.core.load_game(nullptr), "the core no longer loads");
    for (int n = 0; n < 30; ++n)
        frontend.frame({});
    expect(frontend.width == 320 && frontend.height == 200, "the core no longer shows 320x200");
    stopCore();
}

struct Misuse {
    const char* what;
    const char* logged; // words of the line it must log
    std::function<void()> calls;
};

std::vector<uint8_t> buffer(size_t n) {
    return std::vector<uint8_t>(n);
}

} // namespace

void checkBadCalls() {
    const Misuse misuses[] = {
        {"retro_run before retro_load_game", "nothing to run",
         [] {
             frontend.connect();
             frontend.core.init();
             frontend.core.run();
             frontend.core.run();
         }},
        {"retro_unload_game twice", "no game loaded",
         [] {
             startCore();
             frontend.core.unload_game();
             frontend.core.unload_game();
         }},
        {"retro_reset before retro_load_game", "no game loaded",
         [] {
             frontend.connect();
             frontend.core.init();
             frontend.core.reset();
         }},
        {"retro_serialize before retro_load_game", "no game is loaded",
         [] {
             frontend.connect();
             frontend.core.init();
             auto state = buffer(frontend.core.serialize_size());
             expect(!frontend.core.serialize(state.data(), state.size()), "a state was made");
         }},
        {"retro_unserialize before retro_load_game", "no game is loaded",
         [] {
             frontend.connect();
             frontend.core.init();
             auto state = buffer(frontend.core.serialize_size());
             expect(!frontend.core.unserialize(state.data(), state.size()), "a state was loaded");
         }},
        {"retro_serialize before the first frame", "not started",
         [] {
             startCore();
             auto state = buffer(frontend.core.serialize_size());
             expect(!frontend.core.serialize(state.data(), state.size()), "a state was made");
         }},
        {"retro_serialize into a buffer too small", "outgrown",
         [] {
             startCore();
             for (int n = 0; n < 20; ++n)
                 frontend.frame({});
             auto state = buffer(64);
             expect(!frontend.core.serialize(state.data(), state.size()), "a state was made");
         }},
        {"retro_serialize and retro_unserialize with no buffer", "no buffer",
         [] {
             startCore();
             frontend.frame({});
             expect(!frontend.core.serialize(nullptr, frontend.core.serialize_size()),
                    "a state was made");
             expect(!frontend.core.unserialize(nullptr, 0), "a state was loaded");
         }},
        {"retro_load_game twice", "unloaded first",
         [] {
             startCore();
             frontend.frame({});
             expect(frontend.core.load_game(nullptr), "the second load failed");
             frontend.frame({});
         }},
        {"retro_init twice", "called again",
         [] {
             frontend.connect();
             frontend.core.init();
             frontend.core.init();
         }},
        {"no video, audio or input callbacks", "no video callback",
         [] {
             frontend.connect(true, false, false, false);
             frontend.core.init();
             expect(frontend.core.load_game(nullptr), "the core does not load");
             for (int n = 0; n < 10; ++n)
                 frontend.core.run();
         }},
        {"retro_load_game before the other callbacks (as RetroArch 1.14 does)", "",
         [] {
             frontend.connect(true, false, false, false);
             frontend.core.init();
             expect(frontend.core.load_game(nullptr), "the core does not load");
             frontend.connect(false);
             for (int n = 0; n < 10; ++n)
                 frontend.frame({});
             expect(frontend.width == 320, "no picture");
         }},
    };
    for (const Misuse& m : misuses) {
        frontend.log.clear();
        frontend.levels.clear();
        try {
            m.calls();
        } catch (const Failure& f) {
            throw Failure{std::string(m.what) + ": " + f.what};
        }
        expect(!*m.logged || said(0, m.logged),
               std::string(m.what) + ": no line in the log says \"" + m.logged + "\"");
        stillWorks();
    }

    // Reset at any moment: the program starts again from its start.
    Session session = Session::playing();
    startCore();
    std::vector<uint32_t> fresh = runFrames(session, 1, 60);
    const uint32_t blackCrc = [] {
        TestFrontend black;
        black.picture.assign(320 * 200, 0);
        return black.pictureCrc();
    }();
    for (int at : {1, 2, 120, 240, 520}) {
        frontend.core.reset();
        runFrames(session, 1, at + 1);
        frontend.core.reset();
        // Paused, a frontend shows its last picture again: the program's start, black.
        expect(frontend.shownAgainCrc() == blackCrc,
               "reset at frame " + std::to_string(at) + ", the picture shown again is not black");
        expect(runFrames(session, 1, 60) == fresh,
               "reset at frame " + std::to_string(at) + ", the run is not the one from the start");
    }
    stopCore();

    // The program's own end (Q in the menu): the farewell is in the frontend's log, as a line of
    // information, and not on the frontend's standard output; the frontend is asked to close
    // the core, and the calls that come before it does are harmless.
    Session quit;
    quit.type(100, RETROK_SPACE, ' ').type(160, RETROK_q, 'q');
    startCore();
    std::vector<uint8_t> state;
    size_t start = frontend.logged();
    machine::os::OutputDiversion output(machine::os::OutputDiversion::Into::File);
    output.begin();
    for (int n = 1; n < 1200 && !frontend.shutdownAsked; ++n) {
        frontend.frame(quit.at(n));
        if (n == 150)
            state = saveState();
    }
    output.end();
    expect(frontend.shutdownAsked, "the program's end did not ask the frontend to close the core");
    std::string printed = output.take();
    expect(printed.empty(), "the core wrote on standard output: \"" + printed + "\"");
    std::vector<std::string> information;
    for (size_t i = start; i < frontend.logged(); ++i)
        if (frontend.levels[i] == RETRO_LOG_INFO)
            information.push_back(frontend.log[i]);
    const std::vector<std::string> farewell = {
        "[zarvok] Zarvok - \n",
        "[zarvok]  Where walls are only as strong as the hands that built them.\n"};
    expect(std::search(information.begin(), information.end(), farewell.begin(), farewell.end()) !=
               information.end(),
           "the farewell is not in the log's lines of information");
    size_t before = frontend.logged();
    for (int n = 0; n < 10; ++n)
        frontend.frame({});
    auto buf = buffer(frontend.core.serialize_size());
    expect(!frontend.core.serialize(buf.data(), buf.size()), "a state of an ended run");
    expect(!frontend.core.unserialize(state.data(), state.size()),
           "a state loaded into an ended run");
    expect(said(before, "has ended"), "no line says the program has ended");
    frontend.core.reset();
    runFrames(session, 1, 10);
    stopCore();
}

void checkKeyboardThread() {
    // RetroArch may call the keyboard callback from its own thread while retro_run runs.
    startCore();
    std::atomic<bool> done{false};
    std::thread typist([&] {
        const unsigned keys[] = {RETROK_a,     RETROK_LSHIFT, RETROK_UP, RETROK_F1,
                                 RETROK_SPACE, RETROK_m,      RETROK_s,  RETROK_LCTRL};
        for (unsigned n = 0; !done; ++n) {
            unsigned code = keys[n % 8];
            frontend.keyboard(n % 2 == 0, code, code < 128 ? code : 0, 0);
        }
    });
    for (int n = 0; n < 600; ++n)
        frontend.frame({});
    done = true;
    typist.join();
    stopCore();
}
