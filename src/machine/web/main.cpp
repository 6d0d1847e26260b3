// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// The program in a web page: the page's backend, the run recorded and its games watched (or a
// recording played), and the game's entry routine.
#include "machine/dos.h"
#include "machine/machine.h"
#include "machine/web/recording.h"
#include "machine/web/web_backend.h"
#include "program/game.h"

int main(int argc, char** argv) {
    static machine::WebBackend backend;
    machine::install(&backend);
    int status = machine::web::recordOrPlay(argc, argv, backend, program::zarvok().view);
    if (status >= 0)
        backend.exitProgram(status);
    program::zarvok().entry();
    dos::exit(0);
}
