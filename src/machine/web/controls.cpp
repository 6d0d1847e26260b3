// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/web/controls.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "machine/controls/control_names.h"

namespace machine::web {
namespace {

// Joins the page's controls dialog to the input that holds the bindings. openControls() has to run
// first: it sets this pointer, which the other functions use without a test, and loads the
// controls the page has kept. The dialog's calls then act on the same input and end in changed(),
// which stores the bindings if they changed and tells the page. zarvok_controls_state() gives the
// dialog the outcome as JSON.
PageInput* page = nullptr;

// More than a line of the most controls takes.
constexpr int kMostKept = 256;

void keep() {
    for (int g = 0; g < kGameKeys; ++g) {
        auto what = static_cast<GameKey>(g);
        const Bindings& bindings = page->bindings();
        // Both strings are temporaries that last only until the call returns, so the page must
        // copy what it keeps. A key at its default is passed as null instead of text.
        zarvok_page_keep(Bindings::lineKey(what).c_str(),
                         bindings.isDefault(what) ? nullptr : bindings.lineValue(what).c_str());
    }
}

void changed(bool bindings) {
    if (bindings)
        keep();
    zarvok_page_controls_changed();
}

// Our own words only, but a quote or a backslash would still be written as JSON has them.
std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        // Only these two are escaped, so the text must hold no control characters such as a
        // newline, which JSON does not allow inside a string.
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

GameKey gameKeyOf(int row) {
    // The row comes from the page, so it is checked before the cast; -1 or kGameKeys gives Count.
    return row >= 0 && row < kGameKeys ? static_cast<GameKey>(row) : GameKey::Count;
}

} // namespace

void openControls(PageInput& input) {
    page = &input;
    std::string problem;
    for (int g = 0; g < kGameKeys; ++g) {
        std::string key = Bindings::lineKey(static_cast<GameKey>(g));
        std::vector<char> value(kMostKept);
        int n = zarvok_page_kept(key.c_str(), value.data(), kMostKept);
        if (n < 0)
            continue;
        // A length of 256 or more does not fit the buffer, so the value is reported and not read.
        std::string wrong = n >= kMostKept ? "too long" : input.readLine(key, value.data());
        if (problem.empty() && !wrong.empty())
            problem = key + ": " + wrong;
    }
    if (!problem.empty())
        zarvok_page_controls_warn(
            ("A kept control could not be read and is left out (" + problem + ")").c_str());
    // Set after the loop, so that on the first call reading the kept lines cannot lead to
    // changed() and store them again.
    input.onRebound = changed;
}

// The calls of the dialog (controls.js).
extern "C" {

// What the dialog shows: each game key with what gives it, the control awaited, and what the
// last step did, as JSON.
EMSCRIPTEN_KEEPALIVE const char* zarvok_controls_state() {
    // Static so that the returned pointer outlives the call; the next call overwrites the text.
    static std::string json;
    const Rebinding& rebinding = page->rebinding();
    json = "{\"rows\":[";
    for (int g = 0; g < kGameKeys; ++g) {
        auto what = static_cast<GameKey>(g);
        json += std::string(g ? "," : "") + "{\"label\":" + quoted(gameKeyRow(what).label) +
                ",\"controls\":[";
        const auto& controls = page->bindings().controlsOf(what);
        for (size_t at = 0; at < controls.size(); ++at)
            json += (at ? "," : "") + quoted(controlName(controls[at], what));
        json += "]}";
    }
    json += "],\"most\":" + std::to_string(kMostControls) + ",\"waiting\":";
    // The awaited control is a pair of row and place, such as [2,0], numbered as
    // zarvok_controls_await() takes them.
    json += rebinding.waiting() ? "[" + std::to_string(static_cast<int>(rebinding.awaited())) +
                                      "," + std::to_string(rebinding.awaitedAt()) + "]"
                                : "null";
    json += ",\"said\":" + quoted(rebinding.said()) +
            ",\"refused\":" + (rebinding.refused() ? "true" : "false") +
            ",\"own\":" + (page->bindings().isDefault() ? "true" : "false") + "}";
    return json.c_str();
}

EMSCRIPTEN_KEEPALIVE void zarvok_controls_await(int row, int at) {
    page->await(gameKeyOf(row), at < 0 ? 0 : static_cast<size_t>(at));
    changed(false);
}

EMSCRIPTEN_KEEPALIVE void zarvok_controls_cancel() {
    page->cancel();
    changed(false);
}

EMSCRIPTEN_KEEPALIVE void zarvok_controls_remove(int row, int at) {
    // A negative place is stopped here, as the cast would turn it into a huge index. The page is
    // told even when nothing was removed.
    bool removed = at >= 0 && page->remove(gameKeyOf(row), static_cast<size_t>(at));
    changed(removed);
}

EMSCRIPTEN_KEEPALIVE void zarvok_controls_reset() {
    changed(page->reset());
}

} // extern "C"

} // namespace machine::web
