// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// The in-game options line: mouse sensitivity and sound, until ESC.
void Options(char* i);
