// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The player's data folder, where the port keeps the runs it records: $XDG_DATA_HOME/zarvok,
// else ~/.local/share/zarvok; %LOCALAPPDATA%\Zarvok on Windows.
#include <string>

namespace machine::os {

// The folder (which need not exist yet), or "" when the environment names no home for it.
std::string dataFolder();

} // namespace machine::os
