// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Key to screen: presses Down and Up in turn on the game's window through the X server's test
// extension (the road a real key takes), each at a noted moment, and reads back from the game's
// trace (ZARVOK_TRACE) when the backend received it ("input"), when the game's kbhit saw it
// ("kbhit") and when the window showed the moved menu cursor ("present"). Prints "name value"
// lines: medians and maxima in ms.
// usage: bench_keys TRACE PRESSES   (the game in its menu, the cursor on the first item)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

int64_t monotonicNs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

void sleepMs(int ms) {
    usleep(static_cast<useconds_t>(ms) * 1000);
}

Window findWindow(Display* display, Window under, const char* name) {
    char* title = nullptr;
    if (XFetchName(display, under, &title) && title) {
        bool match = std::strcmp(title, name) == 0;
        XFree(title);
        if (match)
            return under;
    }
    Window root, parent, *children = nullptr;
    unsigned count = 0;
    Window found = 0;
    if (XQueryTree(display, under, &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i)
            found = findWindow(display, children[i], name);
        if (children)
            XFree(children);
    }
    return found;
}

// The events of the trace, by name, in time order.
std::map<std::string, std::vector<int64_t>> readTrace(const char* path) {
    std::map<std::string, std::vector<int64_t>> events;
    std::ifstream in(path);
    std::string name;
    int64_t at;
    while (in >> name >> at)
        events[name].push_back(at);
    return events;
}

int64_t firstAtOrAfter(const std::vector<int64_t>& times, int64_t t) {
    auto it = std::lower_bound(times.begin(), times.end(), t);
    return it == times.end() ? -1 : *it;
}

void report(const char* name, std::vector<double> ms) {
    if (ms.empty()) {
        std::printf("%s_ms_median nan\n%s_ms_max nan\n", name, name);
        return;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%s_ms_median %.3f\n", name, ms[ms.size() / 2]);
    std::printf("%s_ms_max %.3f\n", name, ms.back());
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_keys TRACE PRESSES\n");
        return 2;
    }
    int presses = std::atoi(argv[2]);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_keys: no X display\n");
        return 1;
    }
    Window window = findWindow(display, DefaultRootWindow(display), "Zarvok");
    if (!window) {
        std::fprintf(stderr, "bench_keys: no window called Zarvok\n");
        return 1;
    }
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    XSync(display, False);
    sleepMs(200);

    const KeyCode down = XKeysymToKeycode(display, XK_Down), up = XKeysymToKeycode(display, XK_Up);
    std::vector<int64_t> sent;
    srand(7);
    for (int i = 0; i < presses; ++i) {
        // Pauses of 150 to 250 ms: the presses fall anywhere in the ticks and frames.
        sleepMs(150 + rand() % 100);
        KeyCode key = i % 2 == 0 ? down : up;
        sent.push_back(monotonicNs());
        XTestFakeKeyEvent(display, key, True, CurrentTime);
        XFlush(display);
        sleepMs(40);
        XTestFakeKeyEvent(display, key, False, CurrentTime);
        XFlush(display);
    }
    sleepMs(300);
    XCloseDisplay(display);

    auto trace = readTrace(argv[1]);
    std::vector<double> toInput, toKbhit, toPresent, sendToPresent;
    int missed = 0;
    for (int64_t s : sent) {
        int64_t input = firstAtOrAfter(trace["input"], s);
        int64_t kbhit = input < 0 ? -1 : firstAtOrAfter(trace["kbhit"], input);
        int64_t present = input < 0 ? -1 : firstAtOrAfter(trace["present"], input);
        if (input < 0 || kbhit < 0 || present < 0) {
            ++missed;
            continue;
        }
        toInput.push_back((input - s) / 1e6);
        toKbhit.push_back((kbhit - input) / 1e6);
        toPresent.push_back((present - input) / 1e6);
        sendToPresent.push_back((present - s) / 1e6);
    }
    std::printf("presses %d\nmissed %d\n", presses, missed);
    report("send_to_receipt", toInput);
    report("receipt_to_kbhit", toKbhit);
    report("receipt_to_present", toPresent);
    report("send_to_present", sendToPresent);
    return missed == 0 ? 0 : 1;
}
