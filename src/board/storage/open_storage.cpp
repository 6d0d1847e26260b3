// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/postgres_storage.h"
#include "board/storage/sqlite_storage.h"
#include "board/storage/storage.h"

namespace board {

// rfind from position 0 tests only the start of the string. A location with neither scheme,
// matched in lower case, goes to SQLite whole.
std::unique_ptr<Storage> openStorage(const std::string& location, int connections) {
    for (const char* scheme : {"postgresql://", "postgres://"})
        if (location.rfind(scheme, 0) == 0)
            return openPostgres(location, connections);
    return openSqlite(location, connections);
}

} // namespace board
