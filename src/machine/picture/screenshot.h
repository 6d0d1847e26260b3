// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Screenshots: the picture saved as zarvok-NNN.png, never over another file, never half made.
#include <cstdint>
#include <string>

namespace machine {

struct SavedScreenshot {
    std::string path;    // the file made, or empty
    std::string failure; // why none was made, when path is empty
};

// Saves the 320x200 picture through the palette in `directory` as zarvok-NNN.png, NNN the first
// number whose name no file has. The picture is written whole under a hidden name first and
// only then given its own, so a full disk or a file-size limit leaves no broken picture, and
// two programs saving into one directory at once never take the same name.
SavedScreenshot saveScreenshot(const std::string& directory, const uint8_t* pixels,
                               const uint8_t (*palette)[3]);

} // namespace machine
