// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "machine/os/sleep.h"

#include <ctime>

namespace machine::os {

void sleepMicros(int64_t micros) {
    timespec ts{0, static_cast<long>(micros * 1000)};
    nanosleep(&ts, nullptr);
}

} // namespace machine::os
