// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The embedded database: one SQLite file in the board's data folder, in WAL mode (readers never
// wait for the writer), each commit on the disk before it is answered.
#include <memory>
#include <string>

#include "board/storage/storage.h"

namespace board {

// The database `board.sqlite` in `folder`, which is made if missing.
std::unique_ptr<Storage> openSqlite(const std::string& folder, int connections);

} // namespace board
