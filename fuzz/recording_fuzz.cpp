// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

// Fuzz target: the recording reader, with the input as the recording file, and then the whole
// program played from whatever the reader let through, on the headless backend. The reader must
// refuse with a problem and a byte inside the input, or give records in order (calls and times
// never going back, answers in their ranges, the end marker last); the playback must end
// (in step, out of step, at a cut) without a sanitizer report.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "machine/headless/headless.h"
#include "machine/headless/runner.h"
#include "machine/machine.h"
#include "machine/recording/player.h"
#include "machine/recording/recording_reader.h"
#include "shell/entry.h"
#include "workdir.h"

namespace {

namespace rec = machine::recording;

// Virtual time a playback may take: a recording whose clock stands still would play for ever.
constexpr int64_t kPlayFor = 120LL * 1000000;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "recording fuzz: %s\n", what);
        std::abort();
    }
}

void checkOrder(const rec::Recording& recording, size_t size) {
    rec::Records records(recording);
    rec::Record r, last;
    const rec::Record* before = nullptr;
    uint64_t count = 0;
    while (records.next(r)) {
        ++count;
        check(r.call >= 1 && r.offset < size, "a record without its call or place");
        if (before) {
            check(r.call >= before->call && r.at >= before->at, "records out of order");
            check(before->kind != rec::Kind::End, "a record after the end marker");
            check(r.call > before->call || !rec::isAnswer(before->kind) || r.kind == rec::Kind::End,
                  "two answers to one call");
        }
        switch (r.kind) {
        case rec::Kind::KeyHit:
            check(r.value[0] == 0 || r.value[0] == 1, "a key test neither 0 nor 1");
            break;
        case rec::Kind::MouseStatus:
            check(r.value[0] >= 0 && r.value[0] < 640 && r.value[1] >= 0 && r.value[1] < 200 &&
                      r.value[2] >= 0 && r.value[2] < 4,
                  "a mouse position off the screen");
            break;
        case rec::Kind::End:
            check(r.value[0] >= 0 && r.value[0] < 256, "an exit status beyond a byte");
            break;
        default:
            break;
        }
        last = r;
        before = &last;
    }
    check(count == recording.records && (!before || before->at == recording.length),
          "the records counted and the records read disagree");
    check(recording.ended == (before && before->kind == rec::Kind::End),
          "the end marker and the last record disagree");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::enterWorkDir(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rec::Recording recording;
    rec::Problem problem;
    if (!rec::parse(data, size, recording, problem)) {
        check(!problem.what.empty() && problem.offset <= size,
              "a problem without its name or byte");
        return 0;
    }
    checkOrder(recording, size);

    static machine::Headless screen;
    screen = machine::Headless();
    screen.timeLimit = kPlayFor;
    machine::Player player(std::move(recording));
    machine::install(&screen);
    machine::play(&player);
    // The farewell of every run is of no interest here; nor how it ends.
    machine::runToEnd(Main, machine::Console::Silenced);
    return 0;
}
