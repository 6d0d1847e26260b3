// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/picture/look.h"

namespace machine {

const char* lookName(Look look) {
    return look == Look::Vga ? "vga" : "sharp";
}

bool lookOfName(const std::string& name, Look& look) {
    for (Look l : {Look::Sharp, Look::Vga})
        if (name == lookName(l)) {
            look = l;
            return true;
        }
    return false;
}

} // namespace machine
