// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Timestamps of what the machine does, for the benchmarks (bench/): when a backend opens a trace
// file, each event is written as one line "<event> <CLOCK_MONOTONIC in ns>". Closed, an event
// costs one test.
namespace machine::trace {

void open(const char* path);
void event(const char* name);

} // namespace machine::trace
