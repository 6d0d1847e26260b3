// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The checks of the core, each a function that reports what failed; and the ways they drive the
// core through the test frontend.
#include <cstdint>
#include <string>
#include <vector>

#include "session.h"
#include "test_frontend.h"

// A failed check: what was expected and what came.
struct Failure {
    std::string what;
};
void expect(bool condition, const std::string& what);

// A fresh core: callbacks given, initialised, loaded with no content. Options as `frontend` has
// them.
void startCore();
// Unloaded and deinitialised.
void stopCore();

// The pictures' checksums of frames from..to-1 of `session`, run from where the core is.
std::vector<uint32_t> runFrames(const Session& session, int from, int to);

// The core's save state now; empty when it gives none.
std::vector<uint8_t> saveState();

// The runs folder in the frontend's save folder, and the names of the runs kept there, in order.
std::string runsFolder(const std::string& saveFolder);
std::vector<std::string> keptRuns(const std::string& saveFolder);

// The checks (checks_*.cpp).
void checkSameAsHeadless();
void checkStates();
void checkHour();
void checkBadCalls();
void checkBadStates();
void checkKeyboardThread();
void checkRecordings(const std::string& scratch);
void checkBuiltInDataFiles(const std::string& scratch);
void checkRetroArchEnvironment();
void checkRetroArchKeys();
// The kept runs, their table's messages and save states; `native`, when given, is the native
// program, whose --results must agree.
void checkBest(const std::string& scratch, const std::string& native);
// Prints the checksums of a fixed session, for comparing builds.
void printChecksums();
// Prints the headless machine's picture checksum at the end of `frame` (60 a second), with
// Space typed in `keyFrame` (none when 0); and at the moment a state in the file was saved.
void printPictureAtFrame(int frame, int keyFrame);
void printPictureOfState(const std::string& path);
