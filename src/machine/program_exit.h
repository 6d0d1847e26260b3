// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The end of a program whose backend must not end the process: the headless machine's, the
// libretro core's (whose frontend goes on), a test's. Backend::exitProgram throws it, with the
// status machine::ending() gave, and the program runner (machine/headless/runner.h) catches it.
namespace machine {

struct ProgramExit {
    int status;
};

} // namespace machine
