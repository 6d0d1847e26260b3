// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The program's own environment variables.

namespace machine::os {

// Sets `name` to `value`, or removes it when `value` is null.
void setEnvironment(const char* name, const char* value);

} // namespace machine::os
