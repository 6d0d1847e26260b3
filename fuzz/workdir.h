// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The game reads its files from the current directory: each fuzz target works in a private
// temporary one, removed again when the process ends normally.

namespace fuzz {

// Makes the directory and enters it; with `withData`, the game's data files from the build
// are copied in first.
void enterWorkDir(bool withData);

} // namespace fuzz
