// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

namespace machine {

// The program's version, as --version shows it and recordings and save states name it.
const char* programVersion();

} // namespace machine
