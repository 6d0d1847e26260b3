// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The player's pictures folder, where an installed game puts its screenshots: the one the
// desktop names in user-dirs.dirs (XDG_PICTURES_DIR), else ~/Pictures, else the home directory.
#include <string>

namespace machine {

// XDG_PICTURES_DIR in the text of a user-dirs.dirs file ("$HOME/..." or an absolute path in
// double quotes), with $HOME replaced by `home`; "" when it names none that can be used.
std::string picturesFromUserDirs(const std::string& text, const std::string& home);

// The pictures folder of the user the environment names; "" when there is no home.
std::string picturesFolder();

} // namespace machine
