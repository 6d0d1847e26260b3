// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#pragma once
// PostgreSQL, for several servers on one database behind a load balancer: every server keeps
// only connections, the database keeps everything else, so the servers behave as one.
#include <memory>
#include <string>

#include "board/storage/storage.h"

namespace board {

// The database at `url` (postgresql://...). A connection lost (the database restarted) is made
// again when next needed; meanwhile the requests that need it are told to come back later.
std::unique_ptr<Storage> openPostgres(const std::string& url, int connections);

} // namespace board
