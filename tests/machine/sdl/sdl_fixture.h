// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A real window for each test: the SDL backend made afresh and installed, in graphics mode, on
// the X server the test runs under (xvfb-run).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "machine/command_line.h"
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/sdl/sdl_backend.h"

class SdlTest : public ::testing::Test {
  protected:
    // keepWindow: as the program's own runs, the window kept in the settings file.
    void open(const machine::PortOptions& options = {}, bool keepWindow = false) {
        backend = std::make_unique<machine::SdlBackend>(options, keepWindow);
        machine::Settings settings;
        settings.mouse = options.mouse;
        machine::install(backend.get(), settings);
        dos::setVideoMode(0x13);
        settle();
    }
    // Screenshots (F12) go to a directory of the test's own.
    void SetUp() override {
        char pattern[] = "/tmp/zarvok-shots-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        shots = pattern;
        setenv("ZARVOK_SCREENSHOT_DIR", pattern, 1);
    }
    void TearDown() override {
        backend.reset();
        unsetenv("ZARVOK_SCREENSHOT_DIR");
        std::filesystem::remove_all(shots);
    }

    SDL_Window* window() const { return backend->window(); }

    // Lets the backend take in what was pushed or sent to the window.
    static void settle(unsigned ms = 30) { dos::delay(ms); }

    // Waits until the window has the given size, as the X server may take a moment.
    bool waitForSize(int width, int height) {
        for (int i = 0; i < 100; ++i) {
            int w = 0, h = 0;
            SDL_GetWindowSize(window(), &w, &h);
            if (w == width && h == height)
                return true;
            settle(20);
        }
        return false;
    }

    std::unique_ptr<machine::SdlBackend> backend;
    std::filesystem::path shots;
};
