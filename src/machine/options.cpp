#include "machine/options.h"

#include <cstdlib>
#include <cstring>

#ifndef ZARVOK_VERSION
#define ZARVOK_VERSION "0"
#endif

namespace machine {
namespace {

const char kUsage[] = "usage: zarvok [--fullscreen] [--scale N] [--no-mouse] [--help] [--version]\n"
                      "  --fullscreen  start in fullscreen (Alt+Enter switches at any time)\n"
                      "  --scale N     window of N times 320x240 (1 to 16)\n"
                      "  --no-mouse    play as if no mouse driver were installed\n"
                      "  --help        show this text\n"
                      "  --version     show the version\n";

bool parseScale(const char* text, int& scale) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 16)
        return false;
    scale = static_cast<int>(value);
    return true;
}

} // namespace

int parseOptions(int argc, char** argv, PortOptions& options, FILE* out, FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (std::strcmp(arg, "--no-mouse") == 0) {
            options.mouse = false;
        } else if (std::strcmp(arg, "--scale") == 0 && i + 1 < argc &&
                   parseScale(argv[i + 1], options.scale)) {
            ++i;
        } else if (std::strncmp(arg, "--scale=", 8) == 0 && parseScale(arg + 8, options.scale)) {
        } else if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, out);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "zarvok %s\n", ZARVOK_VERSION);
            return 0;
        } else {
            std::fprintf(err, "zarvok: bad option '%s'\n%s", arg, kUsage);
            return 2;
        }
    }
    return -1;
}

} // namespace machine
