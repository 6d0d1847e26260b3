// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A file name as messages show it: control characters (a newline, an escape sequence) written
// as \xNN, so that a name can neither break a message's one line nor drive the terminal.
#include <string>

namespace machine {

std::string printable(const std::string& name);

} // namespace machine
