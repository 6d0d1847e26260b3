// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// What the server and a verifying worker say to each other over a pipe: frames of a 4-byte
// little-endian length and that many bytes (an upload one way, what its replay proved the
// other), each side waiting no longer than it was told to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "machine/results/report.h"

namespace board::verify {

// How a frame went: whole, the pipe closed (before a frame began, or in the middle of one),
// the time ran out, or a frame longer than the reader takes.
enum class FrameResult { Done, Closed, TimedOut, TooLong };

// `deadlineMillis` on CLOCK_MONOTONIC, or -1 to wait as long as it takes.
FrameResult writeFrame(int fd, const std::string& data, int64_t deadlineMillis);
FrameResult readFrame(int fd, std::string& data, size_t longest, int64_t deadlineMillis);

int64_t monotonicMillis();

// A report whole (times to the microsecond, which the results' own JSON rounds), and read back;
// false for anything that is not one.
std::string encodeReport(const machine::results::Report& report);
bool decodeReport(const std::string& text, machine::results::Report& report);

} // namespace board::verify
