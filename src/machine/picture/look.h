// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// How the enlarged picture looks: sharp pixels, or as a VGA monitor showed the 320x200 mode.
#include <string>

namespace machine {

enum class Look { Sharp, Vga };

// "sharp" or "vga", as the command line and the settings file spell them.
const char* lookName(Look look);
// The look a name spells; false, leaving `look` as it was, for any other text.
bool lookOfName(const std::string& name, Look& look);

} // namespace machine
