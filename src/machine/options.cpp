#include "machine/options.h"

#include <cstring>

#ifndef ZARVOK_VERSION
#define ZARVOK_VERSION "0"
#endif

namespace machine {
namespace {

constexpr int kMinScale = 1, kMaxScale = 16;

const char kUsage[] = "usage: zarvok [--fullscreen] [--scale N] [--no-mouse] [--help] [--version]\n"
                      "  --fullscreen  start in fullscreen (Alt+Enter switches at any time)\n"
                      "  --scale N     window of N times 320x240 (1 to 16)\n"
                      "  --no-mouse    play as if no mouse driver were installed\n"
                      "  -h, --help    show this text\n"
                      "  --version     show the version\n";

// Reads the value of --scale. Returns what is wrong with it, or null.
const char* parseScale(const char* text, int& scale) {
    if (*text == '\0')
        return "is empty";
    long value = 0;
    for (const char* c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return "is not a whole number";
        if (value <= kMaxScale) // beyond that it is out of range, however large
            value = value * 10 + (*c - '0');
    }
    if (value < kMinScale || value > kMaxScale)
        return "is out of range";
    scale = static_cast<int>(value);
    return nullptr;
}

int refuse(FILE* err) {
    std::fputs(kUsage, err);
    return 2;
}

} // namespace

int parseOptions(int argc, char** argv, PortOptions& options, FILE* out, FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const char* scale = nullptr;
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (std::strcmp(arg, "--no-mouse") == 0) {
            options.mouse = false;
        } else if (std::strcmp(arg, "--scale") == 0) {
            if (i + 1 == argc) {
                std::fprintf(err, "zarvok: --scale needs a value: a whole number from %d to %d\n",
                             kMinScale, kMaxScale);
                return refuse(err);
            }
            scale = argv[++i];
        } else if (std::strncmp(arg, "--scale=", 8) == 0) {
            scale = arg + 8;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            std::fputs(kUsage, out);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "zarvok %s\n", ZARVOK_VERSION);
            return 0;
        } else {
            std::fprintf(err, "zarvok: bad option '%s'\n", arg);
            return refuse(err);
        }
        if (scale) {
            if (const char* wrong = parseScale(scale, options.scale)) {
                std::fprintf(err,
                             "zarvok: the value of --scale, '%s', %s: it must be a whole "
                             "number from %d to %d\n",
                             scale, wrong, kMinScale, kMaxScale);
                return refuse(err);
            }
        }
    }
    return -1;
}

} // namespace machine
