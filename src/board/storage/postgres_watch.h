// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// The changes to the boards on PostgreSQL, heard as its notices: every transaction that changes
// a board notifies kChangesChannel, and PostgreSQL delivers the notice to every connection that
// listens on it when, and only if, the transaction commits. Each server listens on a connection
// of its own, so it hears of the other servers' uploads and of the keeper's commands a moment
// after their commits.
#include <memory>
#include <string>

#include "board/storage/storage.h"

namespace board {

extern const char kChangesChannel[];

// Listens from now on, on a connection and a thread of its own. A connection lost is made again
// a second later; until it listens again, the watch says that it cannot hear.
std::unique_ptr<ChangeWatch> watchPostgres(const std::string& url);

} // namespace board
