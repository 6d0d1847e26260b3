// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/sdl/sdl_backend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/controls/control_names.h"
#include "machine/controls/device_keys.h"
#include "machine/machine.h"
#include "machine/os/files.h"
#include "machine/os/pictures_folder.h"
#include "machine/os/sleep.h"
#include "machine/os/standard_streams.h"
#include "machine/os/start_directory.h"
#include "machine/os/working_directory.h"
#include "machine/picture/screenshot.h"
#include "machine/printable.h"
#include "machine/sdl/key_input.h"
#include "machine/sdl/termination.h"
#include "machine/trace.h"

namespace machine {
namespace {

// Screenshots go where the game was started from (a build tree), into a Zarvok folder in the
// player's pictures folder when it runs installed (the launcher started it; on Windows always),
// or where ZARVOK_SCREENSHOT_DIR says.
std::string screenshotDirectory() {
    if (const char* dir = std::getenv("ZARVOK_SCREENSHOT_DIR"); dir && *dir)
        return dir;
    if (os::installed()) {
        std::string pictures = picturesFolder();
        if (!pictures.empty())
            return os::inDirectory(pictures, "Zarvok");
    }
    return os::workingDirectory();
}

// A poll that found nothing new sleeps until something can be due (the core caps the nap at
// the next tick or frame), as any input ends the wait at once. ZARVOK_NO_IDLE=1 turns these naps
// off, so that the loops spin as they did on the original machine: a measuring aid for the
// benchmarks, never needed to play.
int64_t chooseIdleNap() {
    const char* off = std::getenv("ZARVOK_NO_IDLE");
    return off && *off && std::strcmp(off, "0") != 0 ? 0 : 1000000;
}

// How often a pad in use is asked for its news: a press reaches the game within a frame.
constexpr int64_t kPadPollMicros = 8000;

} // namespace

SdlBackend::SdlBackend(const PortOptions& options, bool keepWindow)
    : options_(options), screenshotDirectory_(screenshotDirectory()), idleNap_(chooseIdleNap()),
      playback_(!options.play.empty()), clock_(playback_ ? options.speed : 1),
      mouse_(options.mouse && !playback_) {
    sdl::watchTermination();
    if (const char* path = std::getenv("ZARVOK_TRACE"); path && *path)
        trace::open(path); // timestamps for the benchmarks
    trace::event("start");
    // The watcher takes SIGINT and SIGTERM; SDL is not to turn them into quit events.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    keeper_.start(options_, keepWindow && !playback_);
    audio_.choose(options_.sound.value_or(keeper_.kept().sound));
    bindings_ = keeper_.kept().controls;
}

SdlBackend::~SdlBackend() {
    tearDown();
}

void SdlBackend::openWindow() {
    display_.setLook(options_.look.value_or(keeper_.kept().look));
    std::string why = display_.open(options_, keeper_.kept());
    if (!why.empty()) {
        std::fprintf(stderr, "zarvok: cannot open a window: %s\n", why.c_str());
        startFailure_ = "Zarvok cannot open a window: " + why;
        exitProgram(1);
    }
    trace::event("window");
    keeper_.watch(display_.window(), now(), sdl::WindowKeeper::Change::Opened);
    SDL_StopTextInput(); // keys are read as keys, never through an input method
    sdl::postTerminationEvents(true);
    if (options_.controls)
        openControls();
}

void SdlBackend::showGraphics(bool on) {
    if (on && !display_.isOpen())
        openWindow();
    if (!on)
        mouse_.release();
    display_.show(on);
}

void SdlBackend::present(const uint8_t* pixels, const uint8_t (*palette)[3]) {
    if (display_.present(pixels, palette)) {
        ++presented_;
        trace::event("present");
    }
    shown_ = true;
}

void SdlBackend::checkTermination() {
    if (int status = sdl::terminationStatus())
        exitProgram(status);
}

void SdlBackend::pump() {
    checkTermination();
    if (!display_.isOpen())
        return;
    SDL_PumpEvents();
    drainQueue();
    pollHeld();
    keeper_.settle(now(), false);
    expireNotice();
    checkTermination();
}

bool SdlBackend::drainQueue() {
    SDL_Event event;
    bool any = false;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle(event);
        any = true;
    }
    return any;
}

bool SdlBackend::pollHeld() {
    // The pads start once the first frame is out, so that they never slow the start. A playback
    // takes no input for the game.
    if (shown_ && !pads_.started() && !playback_)
        pads_.start();
    int64_t t = now();
    if (pads_.started() && t - lastPadPoll_ >= kPadPollMicros) {
        lastPadPoll_ = t;
        pads_.update();
        drainQueue(); // the pads' events
    }
    bool news = padNews_;
    padNews_ = false;
    return held_.repeat(t) || news;
}

void SdlBackend::waitUntil(int64_t until) {
    checkTermination();
    if (!display_.isOpen()) {
        while (now() < until && !sdl::terminationStatus()) {
            audio_.rest();
            sdl::sleepUntil(clock_.at(std::min(until, audio_.restDue())));
        }
        checkTermination();
        return;
    }
    while (true) {
        audio_.rest();
        keeper_.settle(now(), false);
        expireNotice();
        if (pollHeld())
            return;
        int64_t t = now();
        if (t >= until)
            return;
        // A pad in use is asked for its news every few ms (one at rest, when the wait ends); a
        // held pad button ends the wait when its repeat is due, a notice when its time is up.
        int64_t wake = std::min({until, held_.nextRepeat(), best_.due()});
        if (pads_.inUse(t))
            wake = std::min(wake, lastPadPoll_ + kPadPollMicros);
        int64_t left = clock_.realMicrosUntil(wake); // a playback's clock may run faster
        if (left < 1000) {
            if (left > 0)
                os::sleepMicros(left); // the part of a wait that SDL's millisecond timeout misses
            SDL_PumpEvents();
            if (drainQueue() || wake == until) {
                checkTermination();
                return;
            }
            continue;
        }
        // A long wait wakes to close a sound device that fell silent.
        left = std::min(left, std::max<int64_t>(1000, audio_.restDue() - t));
        SDL_Event event;
        if (SDL_WaitEventTimeout(&event, static_cast<int>(left / 1000))) {
            // Something came: take it and whatever came with it, and let the machine look. The
            // wait has just asked the window system, so the queue holds all there is.
            handle(event);
            drainQueue();
            checkTermination();
            return;
        }
        checkTermination();
    }
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_QUIT:
        SdlBackend::exitProgram(0);
    case SDL_WINDOWEVENT:
        handleWindowEvent(event);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.type == SDL_KEYDOWN)
            trace::event("input");
        // In a playback the keys are not the game's: only the port's own, and Esc, which ends it.
        if (playback_ && event.type == SDL_KEYDOWN &&
            event.key.keysym.scancode == SDL_SCANCODE_ESCAPE)
            exitProgram(0);
        if (playback_)
            portKey(sdl::portCommand(event.key));
        else if (controls_.isOpen())
            controlsKey(event.key);
        else
            portKey(sdl::keyEvent(event.key, keyboard_));
        break;
    case SDL_MOUSEMOTION:
        if (!controls_.isOpen())
            mouse_.motion(event.motion, display_.pictureWidth());
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!controls_.isOpen())
            mouse_.button(event.button);
        break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        padNews_ |= pads_.event(event, now());
        break;
    default:
        break;
    }
}

void SdlBackend::portKey(sdl::Command command) {
    switch (command) {
    case sdl::Command::ToggleFullscreen:
        toggleFullscreen();
        break;
    case sdl::Command::SwitchLook:
        switchLook();
        break;
    case sdl::Command::Screenshot:
        screenshot();
        break;
    case sdl::Command::ReleaseMouse:
        mouse_.release();
        break;
    case sdl::Command::ShowBest:
    case sdl::Command::HideBest:
        if ((command == sdl::Command::ShowBest) !=
            (best_.showing() == sdl::BestOverlay::Showing::Table)) {
            best_.hold(command == sdl::Command::ShowBest);
            showBest();
        }
        break;
    case sdl::Command::ShowControls:
        openControls();
        break;
    case sdl::Command::None:
        break;
    }
}

void SdlBackend::doCommand(PortCommand command) {
    if (!display_.isOpen())
        return;
    // A recorded screenshot is taken again only when the player asked for them, and no more
    // than one for each picture shown: a recording cannot fill the directory.
    if (command == PortCommand::Screenshot) {
        if (options_.screenshots && shotOf_ != presented_) {
            shotOf_ = presented_;
            screenshot();
        }
    } else
        toggleFullscreen();
}

void SdlBackend::handleWindowEvent(const SDL_Event& event) {
    switch (event.window.event) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        display_.layout();
        display_.redraw();
        keeper_.watch(display_.window(), now(), sdl::WindowKeeper::Change::Placed);
        break;
    case SDL_WINDOWEVENT_MOVED:
        keeper_.watch(display_.window(), now(), sdl::WindowKeeper::Change::Placed);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        display_.redraw();
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        pads_.focus(true);
        if (display_.fullscreen())
            mouse_.capture();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        if (best_.showing() == sdl::BestOverlay::Showing::Table) {
            best_.hold(false); // its release goes to another window
            showBest();
        }
        machine::releaseKeys();
        held_.forget();
        keyboard_.forget();
        pads_.focus(false);
        mouse_.release();
        break;
    default:
        break;
    }
}

void SdlBackend::toggleFullscreen() {
    display_.toggleFullscreen();
    keeper_.watch(display_.window(), now(), sdl::WindowKeeper::Change::Fullscreen);
    machine::portCommand(PortCommand::Fullscreen);
    if (display_.fullscreen())
        mouse_.capture();
    else
        mouse_.release();
}

void SdlBackend::switchLook() {
    Look look = display_.look() == Look::Vga ? Look::Sharp : Look::Vga;
    display_.setLook(look);
    keeper_.chooseLook(look, now());
}

void SdlBackend::screenshot() {
    if (!machine::graphicsMode())
        return;
    machine::portCommand(PortCommand::Screenshot);
    // The pictures folder and its Zarvok folder are made when the first screenshot is saved.
    os::makeDirectory(os::parentDirectory(screenshotDirectory_));
    os::makeDirectory(screenshotDirectory_);
    SavedScreenshot saved =
        saveScreenshot(screenshotDirectory_, machine::frameBuffer(), machine::palette());
    if (saved.path.empty())
        std::fprintf(stderr, "zarvok: cannot save a screenshot in %s: %s\n",
                     printable(screenshotDirectory_).c_str(), saved.failure.c_str());
    else
        std::fprintf(stderr, "zarvok: screenshot saved as %s\n", printable(saved.path).c_str());
}

void SdlBackend::bestRuns(const runs::Table* table, std::string run,
                          sdl::BestOverlay::Footer footer) {
    best_.table(table, std::move(run), std::move(footer));
}

void SdlBackend::newBest(std::string notice) {
    best_.notice(std::move(notice), now());
    showBest();
}

void SdlBackend::showBest() {
    if (controls_.isOpen())
        display_.overlay(controls_.lines(), sdl::Display::Overlay::Table);
    else
        display_.overlay(best_.lines(), best_.showing() == sdl::BestOverlay::Showing::Table
                                            ? sdl::Display::Overlay::Table
                                            : sdl::Display::Overlay::Notice);
    display_.redraw();
}

void SdlBackend::openControls() {
    // A playback's keys are not the game's: there is nothing to bind.
    if (playback_ || controls_.isOpen())
        return;
    // Nothing the game holds stays held, and nothing the screen is given reaches the game.
    machine::releaseKeys();
    held_.forget();
    keyboard_.forget();
    pads_.divert([this](PadControl control) { controlsStep(controls_.pad(control)); });
    mouse_.release();
    best_.hold(false);
    controls_.open();
    showBest();
}

void SdlBackend::closeControls() {
    controls_.close();
    pads_.divert(nullptr);
    showBest();
}

void SdlBackend::controlsKey(const SDL_KeyboardEvent& event) {
    // Releases give the game nothing: it was given no press.
    if (event.type != SDL_KEYDOWN)
        return;
    sdl::Command command = sdl::portCommand(event);
    if (command == sdl::Command::ShowControls) {
        controlsStep(controls_.closeKey());
        return;
    }
    if (command != sdl::Command::None) {
        // Named as pressed: Enter and F10 alone are keys of the game's.
        const char* chord = command == sdl::Command::ToggleFullscreen ? "Alt+"
                            : command == sdl::Command::ReleaseMouse   ? "Ctrl+"
                                                                      : "";
        std::string name = chord + controlName(Control::key(keyOfUsage(event.keysym.scancode)));
        if (controls_.portKey(name))
            controlsStep(sdl::ControlsScreen::Step::Shown);
        else if (command != sdl::Command::ShowBest) // F1 is let go where it cannot be seen
            portKey(command);
        return;
    }
    controlsStep(controls_.key(sdl::keyOf(event), event.repeat));
}

void SdlBackend::controlsStep(sdl::ControlsScreen::Step step) {
    switch (step) {
    case sdl::ControlsScreen::Step::Changed:
        keeper_.keepControls(bindings_, now());
        showBest();
        break;
    case sdl::ControlsScreen::Step::Shown:
        showBest();
        break;
    case sdl::ControlsScreen::Step::Closed:
        closeControls();
        break;
    case sdl::ControlsScreen::Step::Nothing:
        break;
    }
}

void SdlBackend::expireNotice() {
    if (best_.expire(now()))
        showBest();
}

void SdlBackend::tearDown() {
    keeper_.settle(now(), true);
    audio_.close();
    mouse_.release();
    pads_.close();
    sdl::postTerminationEvents(false);
    display_.close();
    SDL_Quit();
}

void SdlBackend::sayWhyNotStarted() {
    if (!os::installed() || os::standardErrorIsTerminal())
        return;
    // The game stops before its window only when its tile file cannot be read.
    if (startFailure_.empty()) {
        startFailure_ = std::string("Zarvok cannot start: its data file Data1.dat is missing or "
                                    "unreadable in ") +
                        os::workingDirectory() + ". Reinstalling it mends that.";
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Zarvok", startFailure_.c_str(), nullptr);
}

void SdlBackend::exitProgram(int status) {
    // Started from a desktop's menu there is no terminal to read why the game did not start.
    if (status == 1 && !shown_)
        sayWhyNotStarted();
    status = machine::ending(status);
    tearDown();
    if (afterWindow) {
        std::function<void()> after = std::move(afterWindow);
        afterWindow = nullptr;
        after();
    }
    std::fflush(stdout);
    std::exit(status);
}

} // namespace machine
