// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/version.h"

#ifndef ZARVOK_VERSION
#define ZARVOK_VERSION "0"
#endif

namespace machine {

const char* programVersion() {
    return ZARVOK_VERSION;
}

} // namespace machine
