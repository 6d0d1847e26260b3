// The program: the port's options, the window backend, and the game's entry routine.
#include <cerrno>

#include "machine/machine.h"
#include "machine/options.h"
#include "machine/sdl/process_guards.h"
#include "machine/sdl/sdl_backend.h"
#include "shell/entry.h"

int main(int argc, char** argv) {
    if (!machine::sdl::openStandardStreams())
        return 1; // nowhere to say so: standard error is what is missing
    machine::sdl::ignoreWriteSignals();
    machine::PortOptions options;
    int status = machine::parseOptions(argc, argv, options);
    if (status >= 0)
        return machine::sdl::standardOutputWritten(0) ? status : 1;
    machine::SdlBackend backend(options);
    machine::Settings settings;
    settings.mouse = options.mouse;
    machine::install(&backend, settings);
    Main();
    // The game's last act is to flush its farewell: errno tells why, if that failed.
    int error = errno;
    backend.exitProgram(machine::sdl::standardOutputWritten(error) ? 0 : 1);
}
