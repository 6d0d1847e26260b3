// The program in a web page: the page's backend and the game's entry routine.
#include "machine/machine.h"
#include "machine/web/web_backend.h"
#include "shell/entry.h"

int main() {
    static machine::WebBackend backend;
    machine::install(&backend);
    Main();
    backend.exitProgram(0);
}
