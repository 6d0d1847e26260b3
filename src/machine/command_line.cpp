// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/command_line.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "machine/printable.h"
#include "machine/version.h"

namespace machine {
namespace {

// Turns argv into PortOptions and tells the caller whether to run the game or to exit, and with
// which status. An option with a value is found in a table whose row names the parser that checks
// the text and stores the result; plain flags are set straight away. The parsers share one
// convention: null means success, anything else is a phrase that completes the error message. Only
// when all the arguments are read are the combinations checked, since options may come in any
// order. Every refusal ends in the usage text and status 2.
constexpr int kMinScale = 1, kMaxScale = 16;
constexpr int kMinPlace = 1, kMaxPlace = 10; // the table's places
// These limits are also written out in kUsage and in the `must` texts of kValueOptions, so a
// change here has to be made there too.
constexpr double kMinSpeed = 0.1, kMaxSpeed = 100;

// Goes to `out` for --help, and to `err` below the message of a refused command line.
const char kUsage[] =
    "usage: zarvok [WINDOW] [--no-mouse] [--help] [--version]\n"
    "       zarvok [WINDOW] [--no-mouse] [--no-keep-runs] [--controls] [--record FILE]\n"
    "       zarvok [WINDOW] --play FILE [--speed N] [--screenshots]\n"
    "       zarvok --play FILE --headless\n"
    "       zarvok --results FILE [--json]\n"
    "       zarvok --best\n"
    "       zarvok [WINDOW] --play-best DIFFICULTY [N] [--speed N]\n"
    "       zarvok --play-best DIFFICULTY [N] --headless\n"
    "  WINDOW: [--fullscreen] [--scale N] [--look L] [--sound S]\n"
    "  --fullscreen    start in fullscreen (Alt+Enter switches at any time)\n"
    "  --scale N       window of N times 320x240 (1 to 16)\n"
    "  --look L        the picture's look: sharp, or vga (as a VGA monitor showed it); F11\n"
    "                  switches at any time\n"
    "  --sound S       the PC speaker as S: square, the raw square wave (the default), or\n"
    "                  speaker, as the small speaker in a PC case played it\n"
    "  --no-mouse      play as if no mouse driver were installed\n"
    "  --no-keep-runs  do not keep this run in the runs folder, where every run is kept\n"
    "                  unless this or keep_runs = false in the settings file says otherwise\n"
    "  --controls      open the window on its controls screen, to choose the keys and pad\n"
    "                  buttons that give the game's keys (F2 opens it at any time)\n"
    "  --record FILE   record the run in FILE\n"
    "  --play FILE     play the recording in FILE (Esc ends it)\n"
    "  --speed N       play it N times as fast (0.1 to 100; silent unless 1)\n"
    "  --screenshots   take the recorded run's screenshots again (F12 always takes one)\n"
    "  --headless      play it without a window as fast as it goes, then print the final\n"
    "                  score and the checksum of the last picture\n"
    "  --results FILE  replay the recording in FILE without a window and print its games\n"
    "  --json          print them as JSON\n"
    "  --best          print the table of the best runs kept, ten of each difficulty\n"
    "  --play-best DIFFICULTY [N]\n"
    "                  play the kept run that holds entry N (1 to 10, 1 unless given) of\n"
    "                  EASY, AVERAGE, HARD or INSANE, from its start\n"
    "  -h, --help      show this text\n"
    "  --version       show the version\n";

// The keys, after the usage of --help.
const char kKeys[] =
    "A letter key gives the game the letter it types in your keyboard layout (the A of a\n"
    "French keyboard is A, not Q); the arrows, Enter, Esc, Shift, Ctrl, Alt, the keypad and the\n"
    "function keys go by their place on the keyboard.\n"
    "The port's own keys, never seen by the game: Alt+Enter switches fullscreen, F11 the\n"
    "picture's look (sharp or VGA), F12 saves a screenshot, Ctrl+F10 lets the mouse go,\n"
    "and F1, held, shows the table of the best runs; F2 opens the controls screen, where each\n"
    "of the game's keys can be given other keys or pad buttons.\n";

// Reads a whole number from `lo` to `hi`. Returns what is wrong with it, or null.
const char* parseWhole(const char* text, int lo, int hi, int& number) {
    // Without this an empty text would skip the loop and be judged as 0, with a misleading
    // message.
    if (*text == '\0')
        return "is empty";
    long value = 0;
    for (const char* c = text; *c; ++c) {
        // Signs, blanks and points are refused here, so "-1" and "+4" are no whole numbers, while
        // leading zeros pass: "007" is 7.
        if (*c < '0' || *c > '9')
            return "is not a whole number";
        // With hi 16, "99999" goes to 9, then 99, and stays there: the value cannot pass hi * 10 +
        // 9, so it does not overflow. The loop still runs to the end, to catch a later character
        // that is no digit.
        if (value <= hi) // beyond that it is out of range, however large
            value = value * 10 + (*c - '0');
    }
    if (value < lo || value > hi)
        return "is out of range";
    // Written only once the value is accepted; a refused one leaves `number` as it was.
    number = static_cast<int>(value);
    return nullptr;
}

const char* parseScale(const char* text, int& scale) {
    // The lower limit of 1 keeps 0 free to mean that no scale was given, which parseOptions relies
    // on when it looks for window options.
    return parseWhole(text, kMinScale, kMaxScale, scale);
}

// Takes the whole PortOptions because it sets two fields. Its address also serves parseOptions as
// the mark of the --play-best row.
const char* parseDifficulty(const char* text, PortOptions& options) {
    if (*text == '\0')
        return "is empty";
    if (!results::difficultyNamed(text, options.bestOf))
        return "is not a difficulty";
    options.playBest = true;
    return nullptr;
}

// Plain decimal only: digits with at most one point ("2", "0.5", ".5", "10."), nothing else
// that strtod would take (blanks, signs, exponents, hexadecimal, "inf").
const char* parseSpeed(const char* text, double& speed) {
    if (*text == '\0')
        return "is empty";
    // `digits` refuses a lone "."; a second point, as in "1.2.3", fails both tests in the loop and
    // is refused there.
    bool digits = false, point = false;
    for (const char* c = text; *c; ++c) {
        if (*c == '.' && !point)
            point = true;
        else if (*c >= '0' && *c <= '9')
            digits = true;
        else
            return "is not a number";
    }
    if (!digits)
        return "is not a number";
    char* end = nullptr;
    double value = std::strtod(text, &end);
    // strtod follows the C locale, so where the decimal point is a comma it would stop inside
    // "0.5"; the end check catches that. A very long row of digits overflows to infinity, which
    // isfinite refuses.
    if (*end != '\0' || !std::isfinite(value))
        return "is not a number";
    if (value < kMinSpeed || value > kMaxSpeed)
        return "is out of range";
    speed = value;
    return nullptr;
}

const char* parseSound(const char* text, std::optional<SpeakerSound>& sound) {
    SpeakerSound named;
    if (!speakerSoundOfName(text, named))
        return "is not a sound";
    // Set only for a known name, so an empty optional still means that the option was not given.
    sound = named;
    return nullptr;
}

const char* parseLook(const char* text, std::optional<Look>& look) {
    Look named = Look::Sharp;
    if (*text == '\0')
        return "is empty";
    if (!lookOfName(text, named))
        return "is not a look";
    look = named;
    return nullptr;
}

// Only emptiness is checked, because an empty string in PortOptions means that the option was not
// given. The file itself is not opened here.
const char* parseFile(const char* text, std::string& file) {
    if (*text == '\0')
        return "is empty";
    file = text;
    return nullptr;
}

// Returns the exit status so that a caller can print its own message first and then `return
// refuse(err)`.
int refuse(FILE* err) {
    std::fputs(kUsage, err);
    return 2;
}

// An option that takes a value, its parser and what a value must be.
struct ValueOption {
    const char* name;
    // Stores the value in `options` and returns null, or returns a phrase that reads on after the
    // quoted value, such as "is empty".
    const char* (*parse)(const char* text, PortOptions& options);
    const char* must; // "a whole number from 1 to 16"
    bool file;        // a file name: one apart from its option must not look like an option
};

// --play-best takes no file name but sets `file` all the same, so that `--play-best --headless` is
// reported as a missing value and not as a bad difficulty.
const ValueOption kValueOptions[] = {
    {"--scale", [](const char* t, PortOptions& o) { return parseScale(t, o.scale); },
     "a whole number from 1 to 16", false},
    {"--look", [](const char* t, PortOptions& o) { return parseLook(t, o.look); }, "sharp or vga",
     false},
    {"--record", [](const char* t, PortOptions& o) { return parseFile(t, o.record); },
     "a file name", true},
    {"--play", [](const char* t, PortOptions& o) { return parseFile(t, o.play); }, "a file name",
     true},
    {"--speed", [](const char* t, PortOptions& o) { return parseSpeed(t, o.speed); },
     "a number from 0.1 to 100", false},
    {"--sound", [](const char* t, PortOptions& o) { return parseSound(t, o.sound); },
     "square or speaker", false},
    {"--results", [](const char* t, PortOptions& o) { return parseFile(t, o.results); },
     "a file name", true},
    {"--play-best", parseDifficulty, "EASY, AVERAGE, HARD or INSANE", true},
};

// The place after --play-best DIFFICULTY, when one is given: the next argument, if it is a
// number. Returns what is wrong with it, or null.
const char* parsePlace(int argc, char** argv, int& i, PortOptions& options) {
    // Anything that does not start with a digit is left for the main loop, so the place stays
    // optional before another option. "3x" is taken as a place and then refused.
    if (i + 1 >= argc || argv[i + 1][0] < '0' || argv[i + 1][0] > '9')
        return nullptr;
    // Moves the caller's index onto the place: the main loop goes on behind it, and an error
    // message can quote argv[i].
    return parseWhole(argv[++i], kMinPlace, kMaxPlace, options.bestPlace);
}

} // namespace

// `options` is filled as the arguments are read, so after a refusal it may hold part of the
// command line.
int parseOptions(int argc, char** argv, PortOptions& options, FILE* out, FILE* err) {
    // options.speed is 1 both by default and after `--speed 1`; this tells the two apart for the
    // checks at the end.
    bool speed = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const ValueOption* option = nullptr;
        const char* value = nullptr;
        for (const ValueOption& o : kValueOptions) {
            size_t n = std::strlen(o.name);
            // The character after the name must end the argument or be '='. So "--play-best" does
            // not match "--play", where '-' follows the six characters, and "--speed=2" matches
            // with the value "2".
            if (std::strncmp(arg, o.name, n) == 0 && (arg[n] == '\0' || arg[n] == '=')) {
                option = &o;
                // Null means that the value is the next argument. After '=' it is never null, so
                // `--record=` reaches the parser and is refused as empty.
                value = arg[n] == '=' ? arg + n + 1 : nullptr;
            }
        }
        if (option) {
            // `--record --fullscreen` is a slip; a file of that name is --record=--fullscreen.
            if (!value && (i + 1 == argc || (option->file && argv[i + 1][0] == '-'))) {
                std::fprintf(err, "zarvok: %s needs a value: %s\n", option->name, option->must);
                return refuse(err);
            }
            // An option that takes no file accepts a next argument that starts with '-': `--scale
            // -1` gets the message about whole numbers, not the one about a missing value.
            if (!value)
                value = argv[++i];
            if (const char* wrong = option->parse(value, options)) {
                std::fprintf(err, "zarvok: the value of %s, '%s', %s: it must be %s\n",
                             option->name, printable(value).c_str(), wrong, option->must);
                return refuse(err);
            }
            speed = speed || std::strcmp(option->name, "--speed") == 0;
            // The only option with a second, optional argument. It may follow either form,
            // `--play-best HARD 3` or `--play-best=HARD 3`.
            if (option->parse == parseDifficulty) {
                if (const char* wrong = parsePlace(argc, argv, i, options)) {
                    std::fprintf(err,
                                 "zarvok: the place after --play-best, '%s', %s: it must be a "
                                 "whole number from %d to %d\n",
                                 printable(argv[i]).c_str(), wrong, kMinPlace, kMaxPlace);
                    return refuse(err);
                }
            }
        } else if (std::strcmp(arg, "--fullscreen") == 0) {
            // Flags are compared whole, so `--fullscreen=1` ends up as a bad option.
            options.fullscreen = true;
        } else if (std::strcmp(arg, "--no-mouse") == 0) {
            options.mouse = false;
        } else if (std::strcmp(arg, "--headless") == 0) {
            options.headless = true;
        } else if (std::strcmp(arg, "--screenshots") == 0) {
            options.screenshots = true;
        } else if (std::strcmp(arg, "--json") == 0) {
            options.json = true;
        } else if (std::strcmp(arg, "--no-keep-runs") == 0) {
            options.keepRuns = false;
        } else if (std::strcmp(arg, "--best") == 0) {
            options.best = true;
        } else if (std::strcmp(arg, "--controls") == 0) {
            options.controls = true;
        } else if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
            // Returns at once: later arguments are not read and no combination is checked, but a
            // bad option before this one has already been refused.
            std::fputs(kUsage, out);
            std::fputs(kKeys, out);
            return 0;
        } else if (std::strcmp(arg, "--version") == 0) {
            std::fprintf(out, "zarvok %s\n", programVersion());
            return 0;
        } else {
            // A bare word lands here too, as no argument stands on its own except a value or a
            // place.
            std::fprintf(err, "zarvok: bad option '%s'\n", printable(arg).c_str());
            return refuse(err);
        }
    }
    bool windowOptions =
        options.fullscreen || options.scale || options.look || !options.mouse || options.sound;
    bool played = !options.play.empty() || options.playBest;
    // The first rule that matches gives the message, so the order matters: `--speed 2 --headless`
    // without a recording is told that it needs --play or --play-best, not that --speed needs a
    // window. The --results rule does not list --speed or --screenshots, because the later rule
    // for options that need a playback catches them.
    const char* conflict =
        !options.results.empty() && (windowOptions || !options.record.empty() || played ||
                                     options.headless || options.best || options.controls)
            ? "--results goes with --json alone"
        : options.json && options.results.empty() ? "--json needs --results"
        : options.best && (windowOptions || !options.record.empty() || played || options.headless ||
                           options.screenshots || speed || !options.keepRuns || options.controls)
            ? "--best goes alone"
        : options.controls && played ? "--controls is for a run of the game, not a playback"
        : !options.record.empty() && !options.play.empty()
            ? "--record and --play do not go together"
        : !options.play.empty() && options.playBest ? "--play and --play-best do not go together"
        : !options.record.empty() && options.playBest
            ? "--record and --play-best do not go together"
        : !played && (speed || options.headless || options.screenshots)
            ? "--speed, --headless and --screenshots need --play or --play-best"
        : speed && options.headless               ? "--speed needs a window, not --headless"
        : options.sound && options.headless       ? "--sound needs a window, not --headless"
        : options.screenshots && options.headless ? "--screenshots needs a window, not --headless"
        : options.look && options.headless        ? "--look needs a window, not --headless"
                                                  : nullptr;
    if (conflict) {
        std::fprintf(err, "zarvok: %s\n", conflict);
        return refuse(err);
    }
    return -1;
}

} // namespace machine
