// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the page's input events as the C++ side takes them (machine/web/page_input.h),
// the input read as a stream of events: one byte, its kind and the time that passes before it,
// then its three values, four bytes each. Whatever came, the machine's key buffer and mouse
// counters stay within bounds, a repeat is never overdue once made, and when the page loses
// the keyboard nothing is held and nothing repeats any more.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "machine/dos.h"
#include "machine/headless/headless.h"
#include "machine/machine.h"
#include "machine/web/page_input.h"

namespace {

using machine::web::PageEvent;

constexpr int kKinds = 10;             // PageEvent::None .. PageEvent::PadGone
constexpr int64_t kStepMicros = 20000; // the time before an event: its byte / kKinds steps
constexpr size_t kRecord = 1 + 3 * 4;
constexpr int kMostMickeys = 4096; // one event's most

void finding(const char* what) {
    std::fprintf(stderr, "page input fuzz: %s\n", what);
    std::abort();
}

int32_t readInt(const uint8_t* p) {
    uint32_t v = p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
    int32_t i;
    std::memcpy(&i, &v, sizeof i);
    return i;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static machine::Headless screen;
    screen = machine::Headless();
    machine::install(&screen);
    dos::mouseReset();
    machine::web::PageInput input;
    int64_t now = 0;
    size_t events = 0;
    for (size_t at = 0; at + kRecord <= size; at += kRecord, ++events) {
        now += data[at] / kKinds * kStepMicros;
        auto kind = static_cast<PageEvent>(data[at] % kKinds);
        int values[3] = {readInt(data + at + 1), readInt(data + at + 5), readInt(data + at + 9)};
        input.take(kind, values, now);
        input.repeat(now);
        if (input.nextRepeat() <= now)
            finding("a repeat is overdue right after the repeats were made");
        // The program reads now and then: the buffer never gives more than it holds.
        if (events % 8 == 7) {
            int bytes = 0;
            while (dos::kbhit()) {
                dos::getch();
                if (++bytes > 32)
                    finding("the key buffer gives more than it holds");
            }
        }
    }
    int dx = 0, dy = 0;
    dos::mouseMotion(dx, dy);
    long most = static_cast<long>(events) * kMostMickeys;
    if (std::labs(dx) > most || std::labs(dy) > most)
        finding("the mouse moved further than the events allow");

    int none[3] = {};
    input.take(PageEvent::ReleaseKeys, none, now);
    if (dos::shiftState() != 0)
        finding("a key is still held after the page lost the keyboard");
    if (input.nextRepeat() != INT64_MAX)
        finding("a key still repeats after the page lost the keyboard");
    while (dos::kbhit())
        dos::getch();
    input.repeat(now + 3600LL * 1000000);
    if (dos::kbhit())
        finding("a key was typed after the page lost the keyboard");
    return 0;
}
