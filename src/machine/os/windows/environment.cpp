// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/environment.h"

#include <cstdlib>

namespace machine::os {

void setEnvironment(const char* name, const char* value) {
    _putenv_s(name, value ? value : ""); // an empty value removes it
}

} // namespace machine::os
