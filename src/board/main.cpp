// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// zarvok-board: the verified scores server. Every run on its boards was replayed by the server
// itself, and the boards say only what the replays proved.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "board/cli/commands.h"
#include "board/config.h"
#include "machine/version.h"

namespace board {

// Picks the subcommand from the first argument, passes it the remaining ones and makes its result
// the exit status.
const char* gameVersion() {
    return machine::programVersion();
}

} // namespace board

namespace {

// The stream is a parameter because asked-for help goes to standard output and a usage mistake to
// standard error.
void usage(FILE* out) {
    std::fprintf(out,
                 "usage: zarvok-board COMMAND ...\n"
                 "  serve [--config FILE] [--KEY VALUE...]   serve the board over HTTP\n"
                 "  submit RECORDING --to URL --name NAME      upload a run to a board\n"
                 "  admin [--data DIR | --database URL] ...    keep the board (admin --help)\n"
                 "  --version, --help\n"
                 "The settings of serve, in its configuration file as KEY = VALUE:\n%s",
                 board::configHelp().c_str());
}

} // namespace

// Exits with 2 for a missing or unknown command, 1 when a command throws, 0 after --version or
// --help, and otherwise with what the command returns.
int main(int argc, char** argv) {
    if (argc < 2) {
        usage(stderr);
        return 2;
    }
    std::string command = argv[1];
    // The check of argc above keeps argv + 2 within the array; with a command alone the range is
    // empty.
    std::vector<std::string> args(argv + 2, argv + argc);
    // Errors that commands throw as std::exception end here as one line naming the command. A word
    // that is none of the commands falls through to the options below.
    try {
        if (command == "serve")
            return board::serve(args);
        if (command == "worker")
            return board::worker(args);
        if (command == "submit")
            return board::submit(args);
        if (command == "admin")
            return board::admin(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zarvok-board %s: %s\n", command.c_str(), e.what());
        return 1;
    }
    if (command == "--version") {
        std::printf("zarvok-board %s\n", board::gameVersion());
        return 0;
    }
    if (command == "--help") {
        usage(stdout);
        return 0;
    }
    // Reached only by a word that is neither a command nor an option known here.
    usage(stderr);
    return 2;
}
