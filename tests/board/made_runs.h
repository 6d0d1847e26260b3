// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Runs for the board's tests, made once per test program in the directory of the game's data
// files (run_maker.h), and what the board's own replay says of them.
#include <string>

#include "machine/results/report.h"
#include "run_maker.h"

// The run of `plan`, made on first use and kept.
const std::string& madeRun(const RunPlan& plan);
// Run number `n` of a series of short runs, each different: one or two games, of the
// difficulties in turn.
const std::string& shortRun(int n);
// A run whose replay would take minutes (crafted.h: endlessReplay), from a run of one game
// ended from outside.
std::string slowRun(int n);
// The results piece's replay of `recording`, in this process, as a worker replays it.
machine::results::Report replayed(const std::string& recording);

// `zarvok-board admin` on `database` with `args`; its status, and its output in `out`.
int admin(const std::string& database, const std::string& args, std::string* out = nullptr);
