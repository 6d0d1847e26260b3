// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once

// The program's entry routine: start-up, the title, the main menu until QUIT, the farewell.
// The C++ main() only adds the port's options and the backend around it.
void Main();

// Reads len bytes of the file msg into i, or ends the program with "Cannot Find ".
void LoadData(const char* msg, char* i, int len);

// Back to the text screen.
void Closedown();
