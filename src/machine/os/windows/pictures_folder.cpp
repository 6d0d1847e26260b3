// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/pictures_folder.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include "machine/os/windows/text.h"

namespace machine {

std::string picturesFolder() {
    PWSTR path = nullptr;
    std::string folder;
    if (SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path) == S_OK)
        folder = os::utf8(path);
    CoTaskMemFree(path);
    return folder;
}

} // namespace machine
