// SPDX-FileCopyrightText: 2026 The Zarvok port team
// SPDX-License-Identifier: GPL-2.0-or-later

#include "board/storage/schema.h"

namespace board {

// `bests` holds each player's best game of each board (a difficulty in a period), so that a
// board page is one walk down an index however many games are stored; it is worked out again
// from `games` for a player whose runs are hidden or restored. From version 2 it holds the
// player's name and the game's numbers too, so that a page reads that one table and joins
// nothing, in the order of an index that holds all it reads (a page is read from the index
// alone); a claim of a released name under another case writes the name there as well.
const std::vector<const char*> kSqliteMigrations = {
    R"sql(
CREATE TABLE players (
    id INTEGER PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    secret_hash BLOB,
    since INTEGER NOT NULL
);
CREATE TABLE recordings (
    id INTEGER PRIMARY KEY,
    hash BLOB NOT NULL UNIQUE,
    bytes BLOB NOT NULL
);
CREATE TABLE runs (
    id INTEGER PRIMARY KEY,
    player_id INTEGER NOT NULL REFERENCES players (id),
    recording_id INTEGER NOT NULL UNIQUE REFERENCES recordings (id),
    uploaded_at INTEGER NOT NULL,
    version TEXT NOT NULL,
    length_us INTEGER NOT NULL,
    hidden INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX runs_of_player ON runs (player_id, uploaded_at DESC, id DESC);
CREATE TABLE games (
    run_id INTEGER NOT NULL REFERENCES runs (id),
    number INTEGER NOT NULL,
    difficulty INTEGER NOT NULL,
    score INTEGER NOT NULL,
    level_reached INTEGER NOT NULL,
    rings INTEGER NOT NULL,
    started_us INTEGER NOT NULL,
    ended_us INTEGER NOT NULL,
    ending INTEGER NOT NULL,
    PRIMARY KEY (run_id, number)
);
CREATE TABLE bests (
    difficulty INTEGER NOT NULL,
    period INTEGER NOT NULL,
    period_start INTEGER NOT NULL,
    player_id INTEGER NOT NULL REFERENCES players (id),
    run_id INTEGER NOT NULL REFERENCES runs (id),
    game INTEGER NOT NULL,
    score INTEGER NOT NULL,
    level_reached INTEGER NOT NULL,
    played_at INTEGER NOT NULL,
    PRIMARY KEY (difficulty, period, period_start, player_id)
);
CREATE INDEX bests_ranked ON bests (difficulty, period, period_start, score DESC,
                                    level_reached DESC, played_at, run_id, game);
CREATE INDEX bests_of_player ON bests (player_id);
)sql",
    R"sql(
ALTER TABLE bests ADD COLUMN player_name TEXT NOT NULL DEFAULT '';
ALTER TABLE bests ADD COLUMN rings INTEGER NOT NULL DEFAULT 0;
ALTER TABLE bests ADD COLUMN started_us INTEGER NOT NULL DEFAULT 0;
ALTER TABLE bests ADD COLUMN ended_us INTEGER NOT NULL DEFAULT 0;
ALTER TABLE bests ADD COLUMN ending INTEGER NOT NULL DEFAULT 0;
UPDATE bests SET player_name = p.name, rings = g.rings, started_us = g.started_us,
                 ended_us = g.ended_us, ending = g.ending
FROM players p, games g
WHERE p.id = bests.player_id AND g.run_id = bests.run_id AND g.number = bests.game;
DROP INDEX bests_ranked;
CREATE INDEX bests_ranked ON bests (difficulty, period, period_start, score DESC,
                                    level_reached DESC, played_at, run_id, game, player_name,
                                    rings, started_us, ended_us, ending);
)sql",
};

const std::vector<const char*> kPostgresMigrations = {
    R"sql(
CREATE TABLE players (
    id BIGSERIAL PRIMARY KEY,
    name TEXT NOT NULL,
    name_key TEXT NOT NULL UNIQUE,
    secret_hash BYTEA,
    since BIGINT NOT NULL
);
CREATE TABLE recordings (
    id BIGSERIAL PRIMARY KEY,
    hash BYTEA NOT NULL UNIQUE,
    bytes BYTEA NOT NULL
);
CREATE TABLE runs (
    id BIGSERIAL PRIMARY KEY,
    player_id BIGINT NOT NULL REFERENCES players (id),
    recording_id BIGINT NOT NULL UNIQUE REFERENCES recordings (id),
    uploaded_at BIGINT NOT NULL,
    version TEXT NOT NULL,
    length_us BIGINT NOT NULL,
    hidden BOOLEAN NOT NULL DEFAULT FALSE
);
CREATE INDEX runs_of_player ON runs (player_id, uploaded_at DESC, id DESC);
CREATE TABLE games (
    run_id BIGINT NOT NULL REFERENCES runs (id),
    number INTEGER NOT NULL,
    difficulty INTEGER NOT NULL,
    score BIGINT NOT NULL,
    level_reached INTEGER NOT NULL,
    rings INTEGER NOT NULL,
    started_us BIGINT NOT NULL,
    ended_us BIGINT NOT NULL,
    ending INTEGER NOT NULL,
    PRIMARY KEY (run_id, number)
);
CREATE TABLE bests (
    difficulty INTEGER NOT NULL,
    period INTEGER NOT NULL,
    period_start BIGINT NOT NULL,
    player_id BIGINT NOT NULL REFERENCES players (id),
    run_id BIGINT NOT NULL REFERENCES runs (id),
    game INTEGER NOT NULL,
    score BIGINT NOT NULL,
    level_reached INTEGER NOT NULL,
    played_at BIGINT NOT NULL,
    PRIMARY KEY (difficulty, period, period_start, player_id)
);
CREATE INDEX bests_ranked ON bests (difficulty, period, period_start, score DESC,
                                    level_reached DESC, played_at, run_id, game);
CREATE INDEX bests_of_player ON bests (player_id);
)sql",
    R"sql(
ALTER TABLE bests ADD COLUMN player_name TEXT NOT NULL DEFAULT '',
                  ADD COLUMN rings INTEGER NOT NULL DEFAULT 0,
                  ADD COLUMN started_us BIGINT NOT NULL DEFAULT 0,
                  ADD COLUMN ended_us BIGINT NOT NULL DEFAULT 0,
                  ADD COLUMN ending INTEGER NOT NULL DEFAULT 0;
UPDATE bests b SET player_name = p.name, rings = g.rings, started_us = g.started_us,
                   ended_us = g.ended_us, ending = g.ending
FROM players p, games g
WHERE p.id = b.player_id AND g.run_id = b.run_id AND g.number = b.game;
DROP INDEX bests_ranked;
CREATE INDEX bests_ranked ON bests (difficulty, period, period_start, score DESC,
                                    level_reached DESC, played_at, run_id, game)
    INCLUDE (player_name, rings, started_us, ended_us, ending);
)sql",
};

} // namespace board
