// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// A short sleep.
#include <cstdint>

namespace machine::os {

// Sleeps for `micros` microseconds (less than a second).
void sleepMicros(int64_t micros);

} // namespace machine::os
