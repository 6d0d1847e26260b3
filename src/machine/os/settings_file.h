// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Where the window's settings are kept ($XDG_CONFIG_HOME/zarvok/zarvok.conf, else
// ~/.config/zarvok/zarvok.conf), read at start and written whole or not at all.
#include <string>

namespace machine {

// The settings file's path, or "" when the environment names no home for it.
std::string settingsPath();

// Reads the file at `path` into `text` ("" when it cannot be read). Returns what is wrong with
// it, or "" (a file that is not there is nothing wrong: a first run).
std::string readSettingsFile(const std::string& path, std::string& text);

// Writes `text` as the file at `path`, through a symbolic link to where it points: into a new
// file beside it, renamed over it once whole, so a full disk or a file-size limit leaves the old
// one as it was. Returns why it could not, or "".
std::string writeSettingsFile(const std::string& path, const std::string& text);

} // namespace machine
