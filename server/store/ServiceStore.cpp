/*
 * Stores replay codes, invitations, rewards and purchase orders, and adds the room cards that
 * rewards and paid orders bring to the accounts table. An operation that credits cards puts its
 * record and the account update in one transaction and reports success only after commit. Repeated
 * invitations and payments are caught by the database itself, through a primary key or a state
 * test in the WHERE clause; changes() then tells the outcome and must be read before the next
 * write.
 */
#include "server/store/ServiceStore.h"

namespace server::store {

namespace {

constexpr int kCodeAttempts = 64;

}  // namespace

// Gives a round the same code on every successful call: an existing code is returned as it is,
// with nothing to commit, and only a round without one goes on to draw.
std::optional<std::string> ServiceStore::replayCodeFor(int64_t roundId) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    {
        Statement existing(ctx_.db.handle(), "SELECT code FROM replay_codes WHERE round_id = ?1");
        existing.bind(1, roundId);
        if (existing.step()) {
            return existing.columnText(0);
        }
    }
    // Each pass tries one random eight-digit code. After kCodeAttempts collisions the caller gets
    // no code, just as after an error.
    for (int attempt = 0; attempt < kCodeAttempts; ++attempt) {
        std::string code = std::to_string(ctx_.pick(10000000, 99999999));
        // OR IGNORE skips a row whose code is taken, leaving changes() at 0 so that the loop draws
        // again. It does not cover foreign keys, so an unknown round makes run() fail instead.
        Statement insert(ctx_.db.handle(),
                         "INSERT OR IGNORE INTO replay_codes (code, round_id, created_at) VALUES (?1, ?2, ?3)");
        insert.bind(1, code).bind(2, roundId).bind(3, ctx_.now());
        if (!insert.run()) {
            return std::nullopt;  // unknown round
        }
        if (ctx_.db.changes() == 1) {
            return tx.commit() ? std::optional<std::string>(code) : std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<int64_t> ServiceStore::roundForReplayCode(const std::string& code) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT round_id FROM replay_codes WHERE code = ?1");
    query.bind(1, code);
    if (!query.step()) {
        return std::nullopt;
    }
    return query.columnInt(0);
}

bool ServiceStore::bindInvitation(uint32_t inviteeUserId, uint32_t inviterUserId) {
    if (inviteeUserId == inviterUserId) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    // invitee_user_id is the primary key, so the first inviter stays: if 7 is bound to 3, binding
    // 7 to 4 is ignored, changes() is 0 and the result is false.
    Statement insert(ctx_.db.handle(),
                     "INSERT OR IGNORE INTO invitations (invitee_user_id, inviter_user_id, bound_at) "
                     "VALUES (?1, ?2, ?3)");
    insert.bind(1, static_cast<int64_t>(inviteeUserId))
        .bind(2, static_cast<int64_t>(inviterUserId))
        .bind(3, ctx_.now());
    return insert.run() && ctx_.db.changes() == 1;
}

std::optional<uint32_t> ServiceStore::inviterOf(uint32_t inviteeUserId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT inviter_user_id FROM invitations WHERE invitee_user_id = ?1");
    query.bind(1, static_cast<int64_t>(inviteeUserId));
    if (!query.step()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(query.columnInt(0));
}

std::vector<Invitation> ServiceStore::inviteesOf(uint32_t inviterUserId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(),
                    "SELECT invitee_user_id, inviter_user_id, bound_at FROM invitations WHERE inviter_user_id = ?1 "
                    "ORDER BY bound_at, invitee_user_id");
    query.bind(1, static_cast<int64_t>(inviterUserId));
    std::vector<Invitation> invitations;
    while (query.step()) {
        invitations.push_back(Invitation{static_cast<uint32_t>(query.columnInt(0)),
                                         static_cast<uint32_t>(query.columnInt(1)), query.columnInt(2)});
    }
    return invitations;
}

// Repeats the SQL of bindInvitation and grantReward inside one transaction, with the reward going
// to the invitee. An invitee who is already bound gets no reward.
std::optional<int64_t> ServiceStore::bindInvitationWithReward(uint32_t inviteeUserId, uint32_t inviterUserId,
                                                              const std::string& rewardKind, int64_t roomCards) {
    if (inviteeUserId == inviterUserId || roomCards < 0) {
        return std::nullopt;
    }
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    Statement bind(ctx_.db.handle(),
                   "INSERT OR IGNORE INTO invitations (invitee_user_id, inviter_user_id, bound_at) VALUES (?1, ?2, ?3)");
    bind.bind(1, static_cast<int64_t>(inviteeUserId))
        .bind(2, static_cast<int64_t>(inviterUserId))
        .bind(3, ctx_.now());
    if (!bind.run() || ctx_.db.changes() != 1) {
        return std::nullopt;
    }
    Statement reward(ctx_.db.handle(),
                     "INSERT INTO rewards (user_id, kind, room_cards, granted_at) VALUES (?1, ?2, ?3, ?4)");
    reward.bind(1, static_cast<int64_t>(inviteeUserId)).bind(2, rewardKind).bind(3, roomCards).bind(4, ctx_.now());
    if (!reward.run()) {
        return std::nullopt;
    }
    // Read after the rewards insert, since the invitations insert also sets the last row id, in
    // that case to the invitee's user id.
    int64_t rewardId = ctx_.db.lastInsertId();
    Statement credit(ctx_.db.handle(), "UPDATE accounts SET room_cards = room_cards + ?1 WHERE user_id = ?2");
    credit.bind(1, roomCards).bind(2, static_cast<int64_t>(inviteeUserId));
    // A credit that matches no account must not be committed, as the reward row would then stand
    // without its cards.
    if (!credit.run() || ctx_.db.changes() != 1 || !tx.commit()) {
        return std::nullopt;
    }
    return rewardId;
}

// Earlier rewards of the same kind are not looked at, so each successful call adds another row and
// credits the cards again.
std::optional<int64_t> ServiceStore::grantReward(uint32_t userId, const std::string& kind, int64_t roomCards) {
    if (roomCards < 0) {
        return std::nullopt;
    }
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    Statement insert(ctx_.db.handle(),
                     "INSERT INTO rewards (user_id, kind, room_cards, granted_at) VALUES (?1, ?2, ?3, ?4)");
    insert.bind(1, static_cast<int64_t>(userId)).bind(2, kind).bind(3, roomCards).bind(4, ctx_.now());
    if (!insert.run()) {
        return std::nullopt;
    }
    int64_t rewardId = ctx_.db.lastInsertId();
    Statement credit(ctx_.db.handle(), "UPDATE accounts SET room_cards = room_cards + ?1 WHERE user_id = ?2");
    credit.bind(1, roomCards).bind(2, static_cast<int64_t>(userId));
    if (!credit.run() || ctx_.db.changes() != 1 || !tx.commit()) {
        return std::nullopt;
    }
    return rewardId;
}

std::vector<Reward> ServiceStore::rewardsOf(uint32_t userId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(),
                    "SELECT reward_id, user_id, kind, room_cards, granted_at FROM rewards WHERE user_id = ?1 "
                    "ORDER BY reward_id");
    query.bind(1, static_cast<int64_t>(userId));
    std::vector<Reward> rewards;
    while (query.step()) {
        rewards.push_back(Reward{query.columnInt(0), static_cast<uint32_t>(query.columnInt(1)), query.columnText(2),
                                 query.columnInt(3), query.columnInt(4)});
    }
    return rewards;
}

bool ServiceStore::createOrder(const PurchaseOrder& order) {
    if (order.orderId.empty() || order.roomCards < 0 || order.priceCents < 0) {
        return false;
    }
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    // State is written as 0 and the time comes from the store, so order.state and order.createdAt
    // are ignored. This is a plain INSERT: a repeated order id fails on the primary key and leaves
    // the first order as it was.
    Statement insert(ctx_.db.handle(),
                     "INSERT INTO purchase_orders (order_id, user_id, offer_id, room_cards, price_cents, state, "
                     "created_at) VALUES (?1, ?2, ?3, ?4, ?5, 0, ?6)");
    insert.bind(1, order.orderId)
        .bind(2, static_cast<int64_t>(order.userId))
        .bind(3, order.offerId)
        .bind(4, order.roomCards)
        .bind(5, order.priceCents)
        .bind(6, ctx_.now());
    return insert.run();
}

std::optional<PurchaseOrder> ServiceStore::order(const std::string& orderId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(),
                    "SELECT order_id, user_id, offer_id, room_cards, price_cents, state, created_at "
                    "FROM purchase_orders WHERE order_id = ?1");
    query.bind(1, orderId);
    if (!query.step()) {
        return std::nullopt;
    }
    PurchaseOrder order;
    order.orderId = query.columnText(0);
    order.userId = static_cast<uint32_t>(query.columnInt(1));
    order.offerId = query.columnInt(2);
    order.roomCards = query.columnInt(3);
    order.priceCents = query.columnInt(4);
    // The stored number is cast directly, so OrderState has to keep to the 0, 1 and 2 written
    // here.
    order.state = static_cast<OrderState>(query.columnInt(5));
    order.createdAt = query.columnInt(6);
    return order;
}

bool ServiceStore::completeOrder(const std::string& orderId) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return false;
    }
    // Only an order in state 0 matches, which makes a payment count once: for an order of 10 cards
    // the first call takes a balance of 5 to 15, and a second finds state 1, changes nothing and
    // returns false.
    Statement paid(ctx_.db.handle(), "UPDATE purchase_orders SET state = 1 WHERE order_id = ?1 AND state = 0");
    paid.bind(1, orderId);
    if (!paid.run() || ctx_.db.changes() != 1) {
        return false;
    }
    Statement credit(ctx_.db.handle(),
                     "UPDATE accounts SET room_cards = room_cards + "
                     "(SELECT room_cards FROM purchase_orders WHERE order_id = ?1) "
                     "WHERE user_id = (SELECT user_id FROM purchase_orders WHERE order_id = ?1)");
    credit.bind(1, orderId);
    // The sequence of tests matters: commit runs only after exactly one account was credited.
    return credit.run() && ctx_.db.changes() == 1 && tx.commit();
}

bool ServiceStore::cancelOrder(const std::string& orderId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    // Starts from state 0 just as completeOrder does, so an order ends up either paid or
    // cancelled; a paid one is not touched and gives false.
    Statement cancelled(ctx_.db.handle(), "UPDATE purchase_orders SET state = 2 WHERE order_id = ?1 AND state = 0");
    cancelled.bind(1, orderId);
    return cancelled.run() && ctx_.db.changes() == 1;
}

}  // namespace server::store
