#pragma once
// The port's own command-line options. With none the program behaves as it always did.
#include <cstdio>

namespace machine {

struct PortOptions {
    bool fullscreen = false;
    int scale = 0; // window size as a multiple of 320x240; 0 picks the largest that fits
    bool mouse = true;
};

// Parses argv. Returns -1 to run the game, or the exit status after --help (0), --version (0)
// or a bad option (usage on `err`, 2).
int parseOptions(int argc, char** argv, PortOptions& options, FILE* out = stdout,
                 FILE* err = stderr);

} // namespace machine
