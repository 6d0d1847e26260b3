// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Where the program runs from. It works in the directory of its data files; the player may have
// started it from anywhere, and names on the command line are where the player was. On Linux
// the installed launcher changes to the data files' directory and says where it was started
// (ZARVOK_START_DIR) and that the game is installed (ZARVOK_INSTALLED). On Windows the program is
// its own launcher: the data files lie beside the exe.
#include <string>

namespace machine::os {

// Changes to the data files' directory where the program itself has to. Call first thing.
void settleInDataDirectory();

// A name from the command line, as the directory the player started from sees it.
std::string fromStartDirectory(const std::string& path);

// Whether the game runs as an installed program, started from a menu or a file manager:
// screenshots go to the player's pictures folder, and a failure to start is shown in a message
// box when nobody reads standard error.
bool installed();

} // namespace machine::os
