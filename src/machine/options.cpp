#include "machine/options.h"

#include <cstdlib>
#include <cstring>

#ifndef ZARVOK_VERSION
#define ZARVOK_VERSION "0"
#endif

namespace machine {
namespace {

const char kUsage[] =
    "usage: zarvok [--fullscreen] [--scale N] [--no-mouse] [--help] [--version]\n"
    "       zarvok [--fullscreen] [--scale N] [--no-mouse] --record FILE\n"
    "       zarvok [--fullscreen] [--scale N] --play FILE [--speed N | --headless]\n"
    "  --fullscreen    start in fullscreen (Alt+Enter switches at any time)\n"
    "  --scale N       window of N times 320x240 (1 to 16)\n"
    "  --no-mouse      play as if no mouse driver were installed\n"
    "  --record FILE   record the run in FILE\n"
    "  --play FILE     play the recording in FILE (Esc ends it)\n"
    "  --speed N       play it N times as fast (0.1 to 100; silent unless 1)\n"
    "  --headless      play it without a window as fast as it goes, then print the final\n"
    "                  score and the checksum of the last picture\n"
    "  --help          show this text\n"
    "  --version       show the version\n";

bool parseScale(const char* text, int& scale) {
    char* end = nullptr;
    long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > 16)
        return false;
    scale = static_cast<int>(value);
    return true;
}

bool parseSpeed(const char* text, double& speed) {
    char* end = nullptr;
    double value = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(value >= 0.1 && value <= 100))
        return false;
    speed = value;
    return true;
}

// The options that take a value, as "--name VALUE" or "--name=VALUE". Returns false when `arg`
// is not `name`; sets `bad` when it is but its value is missing or wrong.
template <typename Parse>
bool valueOption(int argc, char** argv, int& i, const char* name, Parse parse, bool& bad) {
    size_t n = std::strlen(name);
    const char* arg = argv[i];
    if (std::strncmp(arg, name, n) != 0)
        return false;
    if (arg[n] == '=') {
        bad = !parse(arg + n + 1);
        return true;
    }
    if (arg[n] != '\0')
        return false;
    bad = i + 1 >= argc || !parse(argv[i + 1]);
    if (!bad)
        ++i;
    return true;
}

bool parseFile(const char* text, std::string& file) {
    if (!*text)
        return false;
    file = text;
    return true;
}

} // namespace

const char* programVersion() {
    return ZARVOK_VERSION;
}

int parseOptions(int argc, char** argv, PortOptions& options, FILE* out, FILE* err) {
    bool speed = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        bool bad = false;
        if (std::strcmp(arg, "--fullscreen") == 0) {
            options.fullscreen = true;
        } else if (std::strcmp(arg, "--no-mouse") == 0) {
            options.mouse = false;
        } else if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (valueOption(
                       argc, argv, i, "--scale",
                       [&](const char* v) { return parseScale(v, options.scale); }, bad) ||
                   valueOption(
                       argc, argv, i, "--record",
                       [&](const char* v) { return parseFile(v, options.record); }, bad) ||
                   valueOption(
                       argc, argv, i, "--play",
                       [&](const char* v) { return parseFile(v, options.play); }, bad) ||
                   valueOption(
                       argc, argv, i, "--speed",
                       [&](const char* v) { return speed = parseSpeed(v, options.speed); }, bad)) {
            if (bad) {
                std::fprintf(err, "zarvok: bad option '%s'\n%s", arg, kUsage);
                return 2;
            }
        } else if (std::strcmp(arg, "--help") == 0) {
            std::fputs(kUsage, out);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "zarvok %s\n", programVersion());
            return 0;
        } else {
            std::fprintf(err, "zarvok: bad option '%s'\n%s", arg, kUsage);
            return 2;
        }
    }
    const char* conflict =
        !options.record.empty() && !options.play.empty() ? "--record and --play do not go together"
        : options.play.empty() && (speed || options.headless) ? "--speed and --headless need --play"
        : speed && options.headless ? "--speed needs a window, not --headless"
                                    : nullptr;
    if (conflict) {
        std::fprintf(err, "zarvok: %s\n%s", conflict, kUsage);
        return 2;
    }
    return -1;
}

} // namespace machine
