#include "server/store/Schema.h"

#include "engine/core/Log.h"

namespace server::store {

namespace {

// Version 1. The tables for the web service (replay codes, invitations, rewards, purchase orders)
// are kept minimal until that service grows.
const char* const kCreateTables = R"sql(
CREATE TABLE IF NOT EXISTS accounts (
    user_id        INTEGER PRIMARY KEY AUTOINCREMENT,
    account_name   TEXT NOT NULL UNIQUE,
    nickname       TEXT NOT NULL,
    gender         INTEGER NOT NULL DEFAULT 0,
    face_id        INTEGER NOT NULL DEFAULT 0,
    room_cards     INTEGER NOT NULL DEFAULT 0 CHECK (room_cards >= 0),
    secret_salt    TEXT NOT NULL,
    secret_hash    TEXT NOT NULL,
    guest_machine  TEXT,
    created_at     INTEGER NOT NULL
);
CREATE INDEX IF NOT EXISTS accounts_guest_machine ON accounts(guest_machine);
CREATE TABLE IF NOT EXISTS wechat_identities (
    wechat_code    TEXT PRIMARY KEY,
    user_id        INTEGER NOT NULL REFERENCES accounts(user_id)
);
CREATE TABLE IF NOT EXISTS rooms (
    room_id        INTEGER PRIMARY KEY AUTOINCREMENT,
    room_number    INTEGER NOT NULL CHECK (room_number BETWEEN 100000 AND 999999),
    owner_user_id  INTEGER NOT NULL REFERENCES accounts(user_id),
    server_id      INTEGER NOT NULL,
    game_city      INTEGER NOT NULL,
    play_count     INTEGER NOT NULL,
    game_type      INTEGER NOT NULL,
    que_men        INTEGER NOT NULL,
    ka_zi          INTEGER NOT NULL,
    da_jiang_mo    INTEGER NOT NULL,
    lian_jiu       INTEGER NOT NULL,
    ban_ban_gao    INTEGER NOT NULL,
    state          INTEGER NOT NULL,
    cards_charged  INTEGER NOT NULL DEFAULT 0,
    created_at     INTEGER NOT NULL,
    closed_at      INTEGER
);
-- A number is unique among the rooms that are not closed; closed numbers may come back.
CREATE UNIQUE INDEX IF NOT EXISTS rooms_open_number ON rooms(room_number) WHERE state <> 2;
CREATE TABLE IF NOT EXISTS matches (
    match_id       INTEGER PRIMARY KEY AUTOINCREMENT,
    room_id        INTEGER NOT NULL REFERENCES rooms(room_id),
    played_count   INTEGER NOT NULL DEFAULT 0,
    dismissed      INTEGER NOT NULL DEFAULT 0,
    started_at     INTEGER NOT NULL,
    ended_at       INTEGER
);
CREATE TABLE IF NOT EXISTS match_players (
    match_id       INTEGER NOT NULL REFERENCES matches(match_id),
    chair          INTEGER NOT NULL CHECK (chair BETWEEN 0 AND 3),
    user_id        INTEGER NOT NULL,
    nickname       TEXT NOT NULL,
    total_score    INTEGER NOT NULL DEFAULT 0,
    self_drawn     INTEGER NOT NULL DEFAULT 0,
    discard_wins   INTEGER NOT NULL DEFAULT 0,
    exposed_kongs  INTEGER NOT NULL DEFAULT 0,
    concealed_kongs INTEGER NOT NULL DEFAULT 0,
    PRIMARY KEY (match_id, chair)
);
CREATE INDEX IF NOT EXISTS match_players_user ON match_players(user_id);
CREATE TABLE IF NOT EXISTS rounds (
    round_id       INTEGER PRIMARY KEY AUTOINCREMENT,
    match_id       INTEGER NOT NULL REFERENCES matches(match_id),
    round_index    INTEGER NOT NULL,
    banker         INTEGER NOT NULL,
    hu_user        INTEGER NOT NULL,
    provide_user   INTEGER NOT NULL,
    score0         INTEGER NOT NULL,
    score1         INTEGER NOT NULL,
    score2         INTEGER NOT NULL,
    score3         INTEGER NOT NULL,
    deal_text      TEXT NOT NULL,
    step_text      TEXT NOT NULL,
    finished_at    INTEGER NOT NULL,
    UNIQUE (match_id, round_index)
);
CREATE TABLE IF NOT EXISTS replay_codes (
    code           TEXT PRIMARY KEY,
    round_id       INTEGER NOT NULL UNIQUE REFERENCES rounds(round_id),
    created_at     INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS invitations (
    invitee_user_id INTEGER PRIMARY KEY REFERENCES accounts(user_id),
    inviter_user_id INTEGER NOT NULL REFERENCES accounts(user_id),
    bound_at       INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS rewards (
    reward_id      INTEGER PRIMARY KEY AUTOINCREMENT,
    user_id        INTEGER NOT NULL REFERENCES accounts(user_id),
    kind           TEXT NOT NULL,
    room_cards     INTEGER NOT NULL,
    granted_at     INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS purchase_orders (
    order_id       TEXT PRIMARY KEY,
    user_id        INTEGER NOT NULL REFERENCES accounts(user_id),
    offer_id       INTEGER NOT NULL,
    room_cards     INTEGER NOT NULL,
    price_cents    INTEGER NOT NULL,
    state          INTEGER NOT NULL,
    created_at     INTEGER NOT NULL
);
)sql";

// SQLite keeps this number in the file and reports 0 where it was never set, so -1 is free to mean
// that the query failed.
int userVersion(Database& db) {
    Statement query(db.handle(), "PRAGMA user_version");
    return query.step() ? static_cast<int>(query.columnInt(0)) : -1;
}

}  // namespace

// SQLite ignores a change of foreign_keys inside a transaction, so call this before one begins.
// Without that setting the REFERENCES clauses would not be enforced, and RoomStore::createRoom
// could accept an owner that does not exist.
bool prepareConnection(Database& db) {
    // FULL sync makes every committed round survive a crash or power loss, not only a clean exit.
    return db.exec("PRAGMA synchronous=FULL") && db.exec("PRAGMA foreign_keys=ON");
}

bool prepareSchema(Database& db) {
    // Held to the end so that no other thread using this mutex can slip a statement into the
    // transaction below.
    std::lock_guard<std::recursive_mutex> lock(db.mutex());
    // WAL keeps readers (the web service, the game loop) from blocking on the writer's commits.
    if (!db.exec("PRAGMA journal_mode=WAL") || !prepareConnection(db)) {
        return false;
    }
    // A new file gives 0 and a prepared one gives 1; both go on to the table creation, where IF
    // NOT EXISTS passes over what is there. An existing table is not altered, so a changed column
    // in kCreateTables does not reach an older file by itself.
    int version = userVersion(db);
    if (version < 0) {
        return false;
    }
    if (version > kSchemaVersion) {
        ENGINE_LOG_ERROR("store: database schema version %d is newer than this server (%d)", version,
                         kSchemaVersion);
        return false;
    }
    // IMMEDIATE takes the write lock now instead of at the first write, so a second process
    // preparing the same file is held off here.
    if (!db.exec("BEGIN IMMEDIATE")) {
        return false;
    }
    // The stamp is part of the transaction, so it is not kept unless the tables are. The 1 is a
    // literal and has to move together with kSchemaVersion.
    if (!db.exec(kCreateTables) || !db.exec("PRAGMA user_version=1") || !db.exec("COMMIT")) {
        // After a failure the transaction may still be open and would get in the way of the next
        // BEGIN on this connection.
        db.exec("ROLLBACK");
        return false;
    }
    return true;
}

}  // namespace server::store
