// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The board's tables, as a list of migrations for each database: migration N takes a database
// at version N - 1 to version N. A database is brought up to date when a server opens it; a
// migration once released never changes, a new one is added at the end.
#include <vector>

namespace board {

extern const std::vector<const char*> kSqliteMigrations;
extern const std::vector<const char*> kPostgresMigrations;

} // namespace board
