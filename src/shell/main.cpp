// The program: the port's options, the window backend, and the game's entry routine.
#include "machine/machine.h"
#include "machine/options.h"
#include "machine/sdl/sdl_backend.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
    machine::PortOptions options;
    int status = machine::parseOptions(argc, argv, options);
    if (status >= 0)
        return status;
    machine::SdlBackend backend(options);
    machine::Settings settings;
    settings.mouse = options.mouse;
    machine::install(&backend, settings);
    Main();
    backend.exitProgram(0);
}
