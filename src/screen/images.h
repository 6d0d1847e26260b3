// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// Full-screen 16-colour pictures: 4-bit packed rows of 160 bytes, read one row at a time.

// Reads up to len bytes from offset pos of the file msg into i. A missing file is created
// holding the single character "0" first; a file that exists but cannot be read is left alone.
void LoadData2(const char* msg, char* i, int len, unsigned pos);

// Unpacks one row of 160 bytes into 320 pixels from frame-buffer byte start.
void Video(char* i, unsigned start);

void Title();  // the title picture, epic2.sbm
void Title2(); // the closing picture, epic4.sbm
