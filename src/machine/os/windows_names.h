// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Windows' rules for a file name relative to a directory. Only a plain name (`foo`, `a\b`,
// `..\c`) is relative to the directory: `C:\x` and `\\server\share\x` stand alone, `\x` is on
// the directory's drive, and `C:x` is relative to the directory only when that is on drive C (a
// name on another drive goes by that drive's own current directory, as Windows keeps it). Both
// separators count. Plain string work, so that it is tested on every system.
#include <string>

namespace machine {

// `name` as seen from `directory` (an absolute Windows path such as `C:\games` or
// `\\server\share\games`), to be handed to Windows as it is.
std::string windowsNameFrom(const std::string& directory, const std::string& name);

} // namespace machine
