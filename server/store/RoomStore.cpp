/*
 * Keeps the private rooms in the rooms table, from opening through the card charge to closing.
 * State 2 means closed, and a number counts as taken only while its room is in another state, so
 * lookups by number skip closed rooms while lookups by id still find them. createRoom and
 * chargeOwner group their statements in a transaction and report success only after commit; the
 * other methods need a single statement and just hold the database mutex.
 */
#include "server/store/RoomStore.h"

#include "engine/core/Log.h"

namespace server::store {

namespace {

// This range must agree with the CHECK on room_number in the schema, or inserts would be refused.
constexpr uint32_t kLowestRoomNumber = 100000;
constexpr uint32_t kHighestRoomNumber = 999999;
constexpr int kNumberAttempts = 64;

// readRoom reads these by position, so both must change together: the eight rule words sit at
// columns 4 to 11, between server_id and state.
#define ROOM_COLUMNS                                                                                  \
    "room_id, room_number, owner_user_id, server_id, game_city, play_count, game_type, que_men, ka_zi, " \
    "da_jiang_mo, lian_jiu, ban_ban_gao, state, cards_charged, created_at"

Room readRoom(const Statement& row) {
    Room room;
    room.roomId = row.columnInt(0);
    room.roomNumber = static_cast<uint32_t>(row.columnInt(1));
    room.ownerUserId = static_cast<uint32_t>(row.columnInt(2));
    room.serverId = static_cast<uint16_t>(row.columnInt(3));
    for (size_t i = 0; i < room.rule.size(); ++i) {
        room.rule[i] = static_cast<uint16_t>(row.columnInt(static_cast<int>(4 + i)));
    }
    room.state = static_cast<RoomState>(row.columnInt(12));
    room.cardsCharged = row.columnInt(13) != 0;
    room.createdAt = row.columnInt(14);
    return room;
}

// A failed query also counts as in use, so a number is never handed out unchecked; if the errors
// persist, createRoom runs out of attempts and gives up.
bool numberInUse(Database& db, uint32_t number) {
    Statement query(db.handle(), "SELECT 1 FROM rooms WHERE room_number = ?1 AND state <> 2");
    query.bind(1, static_cast<int64_t>(number));
    return query.step() || query.failed();
}

}  // namespace

std::optional<Room> RoomStore::createRoom(uint32_t ownerUserId, const RuleWords& rule, uint16_t serverId) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    uint32_t number = 0;
    for (int attempt = 0; attempt < kNumberAttempts && number == 0; ++attempt) {
        uint32_t candidate = static_cast<uint32_t>(ctx_.pick(kLowestRoomNumber, kHighestRoomNumber));
        if (!numberInUse(ctx_.db, candidate)) {
            number = candidate;
        }
    }
    if (number == 0) {
        ENGINE_LOG_ERROR("store: no free room number found");
        return std::nullopt;
    }
    Statement insert(ctx_.db.handle(),
                     "INSERT INTO rooms (room_number, owner_user_id, server_id, game_city, play_count, game_type, "
                     "que_men, ka_zi, da_jiang_mo, lian_jiu, ban_ban_gao, state, created_at) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, 0, ?12)");
    insert.bind(1, static_cast<int64_t>(number))
        .bind(2, static_cast<int64_t>(ownerUserId))
        .bind(3, static_cast<int64_t>(serverId));
    for (size_t i = 0; i < rule.size(); ++i) {
        insert.bind(static_cast<int>(4 + i), static_cast<int64_t>(rule[i]));
    }
    insert.bind(12, ctx_.now());
    if (!insert.run()) {
        return std::nullopt;
    }
    // Reading the row back fills in what the database set itself, such as the new id and
    // cards_charged.
    std::optional<Room> room = findRoom(ctx_.db.lastInsertId());
    if (!room || !tx.commit()) {
        return std::nullopt;
    }
    return room;
}

std::optional<Room> RoomStore::findOpenRoom(uint32_t roomNumber) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ROOM_COLUMNS " FROM rooms WHERE room_number = ?1 AND state <> 2");
    query.bind(1, static_cast<int64_t>(roomNumber));
    if (!query.step()) {
        return std::nullopt;
    }
    return readRoom(query);
}

std::optional<Room> RoomStore::findRoom(int64_t roomId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ROOM_COLUMNS " FROM rooms WHERE room_id = ?1");
    query.bind(1, roomId);
    if (!query.step()) {
        return std::nullopt;
    }
    return readRoom(query);
}

bool RoomStore::setState(int64_t roomId, RoomState state) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    // closed_at is stamped only on a change to state 2 and otherwise keeps its value. Reopening a
    // closed room fails on the unique index if another open room has taken its number since.
    Statement update(ctx_.db.handle(),
                     "UPDATE rooms SET state = ?1, closed_at = CASE WHEN ?1 = 2 THEN ?2 ELSE closed_at END "
                     "WHERE room_id = ?3");
    update.bind(1, static_cast<int64_t>(state)).bind(2, ctx_.now()).bind(3, roomId);
    return update.run() && ctx_.db.changes() == 1;
}

ChargeResult RoomStore::chargeOwner(int64_t roomId, int64_t cost) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return ChargeResult::Failed;
    }
    std::optional<Room> room = findRoom(roomId);
    if (!room) {
        return ChargeResult::Failed;
    }
    if (room->cardsCharged) {
        return ChargeResult::AlreadyCharged;
    }
    // The balance test sits in the WHERE clause, so check and deduction are one step: with 5 cards
    // and a cost of 8 no row matches, changes() is 0 and the result is NotEnoughCards.
    Statement take(ctx_.db.handle(),
                   "UPDATE accounts SET room_cards = room_cards - ?1 WHERE user_id = ?2 AND room_cards >= ?1");
    take.bind(1, cost).bind(2, static_cast<int64_t>(room->ownerUserId));
    if (!take.run()) {
        return ChargeResult::Failed;
    }
    if (ctx_.db.changes() != 1) {
        return ChargeResult::NotEnoughCards;
    }
    // The flag is committed together with the deduction, so a later call stops at AlreadyCharged
    // and the owner pays once.
    Statement mark(ctx_.db.handle(), "UPDATE rooms SET cards_charged = 1 WHERE room_id = ?1");
    mark.bind(1, roomId);
    if (!mark.run() || !tx.commit()) {
        return ChargeResult::Failed;
    }
    return ChargeResult::Charged;
}

int RoomStore::closeOpenRooms() {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement update(ctx_.db.handle(), "UPDATE rooms SET state = 2, closed_at = ?1 WHERE state <> 2");
    update.bind(1, ctx_.now());
    // Zero means either that no room was open or that the update failed.
    return update.run() ? ctx_.db.changes() : 0;
}

}  // namespace server::store
