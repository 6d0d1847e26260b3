// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the lines of the bindings, as the settings file and the page's storage keep them
// (machine/controls/bindings.h). The input is lines of `key = value`, each given to readLine.
// Whatever they say, no control gives two game keys, none has more than it may, each names a key
// of the keyboard or a control of a pad and holds at most two PC keys, and what the bindings
// write reads back as the same bindings.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "machine/controls/bindings.h"
#include "machine/controls/control_names.h"
#include "machine/controls/device_keys.h"

namespace {

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "controls fuzz: %s\n", what);
        std::abort();
    }
}

std::string trimmed(const std::string& s) {
    size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// Reads `text` as the settings file does its lines of the bindings.
void read(machine::Bindings& bindings, const std::string& text) {
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(at, end - at);
        at = end + 1;
        size_t eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        std::string key = trimmed(line.substr(0, eq));
        if (machine::Bindings::isLineKey(key))
            bindings.readLine(key, trimmed(line.substr(eq + 1)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    machine::Bindings bindings;
    read(bindings, std::string(reinterpret_cast<const char*>(data), size));
    std::vector<machine::Control> seen;
    for (int g = 0; g < machine::kGameKeys; ++g) {
        const auto& controls = bindings.controlsOf(static_cast<machine::GameKey>(g));
        check(controls.size() <= machine::kMostControls, "a game key with too many controls");
        for (machine::Control control : controls) {
            for (machine::Control other : seen)
                check(other != control, "a control that gives two game keys");
            seen.push_back(control);
            check(!machine::controlCode(control).empty(), "a control of no name");
            check(bindings.gameKeyOf(control) == static_cast<machine::GameKey>(g),
                  "a control that gives another game key than its own");
            int keys[2];
            int n = bindings.keysOf(control, keys);
            check(n >= 0 && n <= 2, "a control that holds more than two keys");
            for (int i = 0; i < n; ++i)
                check(machine::knownKey(keys[i]), "a control that holds no key of a PC keyboard");
        }
    }
    machine::Bindings again;
    read(again, bindings.lines());
    check(again == bindings, "what the bindings write reads back otherwise");
    return 0;
}
