// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/data_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "machine/os/windows/text.h"

namespace machine::os {

// Names a folder under the user's local application data without making it; empty on failure.
std::string dataFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        folder = utf8(path) + "\\Zarvok";
    // Windows wants this freed even after a failure; null is harmless.
    CoTaskMemFree(path);
    return folder;
}

} // namespace machine::os
