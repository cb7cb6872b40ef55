/*
 * Keeps accounts and their WeChat identities in the database. The sign-in and robot methods open a
 * Transaction, create or look up the account inside it and commit only when each step has worked;
 * otherwise the transaction's destructor undoes the work. The lookups and single updates lock the
 * connection themselves, and since its mutex is recursive they can also be called while a
 * transaction holds it. The table keeps only salt and hash of a secret, so the plain text handed
 * back by createAccount() or issueSecret() cannot be read again later.
 */
#include "server/store/AccountStore.h"

#include "server/store/SecretHash.h"

namespace server::store {

namespace {

// readAccount() reads these columns by position, so a change of order here must be made there too.
// As a string literal it joins with the SQL text on either side of it.
#define ACCOUNT_COLUMNS "user_id, account_name, nickname, gender, face_id, room_cards, guest_machine"

Account readAccount(const Statement& row) {
    Account account;
    account.userId = static_cast<uint32_t>(row.columnInt(0));
    // The public number is not stored but derived from the user id; findByGameId() does the
    // reverse.
    account.gameId = kGameIdBase + account.userId;
    account.accountName = row.columnText(1);
    account.nickname = row.columnText(2);
    account.gender = static_cast<uint8_t>(row.columnInt(3));
    account.faceId = static_cast<uint16_t>(row.columnInt(4));
    account.roomCards = row.columnInt(5);
    // A NULL machine reads as an empty string.
    account.guestMachine = row.columnText(6);
    return account;
}

}  // namespace

std::optional<Account> AccountStore::findById(uint32_t userId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE user_id = ?1");
    query.bind(1, static_cast<int64_t>(userId));
    // step() is false both when no row matches and when the query fails, so the caller sees none
    // in either case.
    if (!query.step()) {
        return std::nullopt;
    }
    return readAccount(query);
}

std::optional<Account> AccountStore::findByGameId(uint32_t gameId) {
    // Below the base the subtraction would wrap round to a huge user id, and at the base it would
    // give 0.
    if (gameId <= kGameIdBase) return std::nullopt;
    return findById(gameId - kGameIdBase);
}

std::optional<Account> AccountStore::findByAccountName(const std::string& accountName) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE account_name = ?1");
    query.bind(1, accountName);
    if (!query.step()) {
        return std::nullopt;
    }
    return readAccount(query);
}

std::optional<uint32_t> AccountStore::userForWeChatCode(const std::string& wechatCode) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT user_id FROM wechat_identities WHERE wechat_code = ?1");
    query.bind(1, wechatCode);
    if (!query.step()) {
        return std::nullopt;
    }
    return static_cast<uint32_t>(query.columnInt(0));
}

// Callers must hold an active Transaction. The insert and the update that completes the name
// belong together, and without a rollback a failure between them would leave a row with a
// placeholder name. The lock held by the transaction also keeps another thread's insert from
// changing lastInsertId() before it is read.
std::optional<IssuedAccount> AccountStore::createAccount(const std::string& namePrefix,
                                                         const std::string& nickname, uint8_t gender,
                                                         const std::string& machineId) {
    std::string secret = generateSecret();
    SecretDigest digest = digestSecret(secret);
    // The account name carries the public number, known only after the insert; the row starts
    // with a random placeholder and is completed inside the caller's transaction.
    std::string placeholder = "#" + std::to_string(ctx_.pick(1, UINT64_MAX / 2));
    Statement insert(ctx_.db.handle(),
                     "INSERT INTO accounts (account_name, nickname, gender, room_cards, secret_salt, "
                     "secret_hash, guest_machine, created_at) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)");
    insert.bind(1, placeholder)
        .bind(2, nickname)
        .bind(3, static_cast<int64_t>(gender))
        .bind(4, ctx_.initialRoomCards)
        .bind(5, digest.salt)
        .bind(6, digest.hash);
    // SQL equality does not match NULL, so an account without a machine is not found by a search
    // on guest_machine.
    if (machineId.empty()) {
        insert.bindNull(7);
    } else {
        insert.bind(7, machineId);
    }
    insert.bind(8, ctx_.now());
    if (!insert.run()) {
        return std::nullopt;
    }
    uint32_t userId = static_cast<uint32_t>(ctx_.db.lastInsertId());
    // The parentheses are needed because || binds tighter than + in SQLite. If the base were 1000,
    // user 7 with prefix "wx" would become "wx1007". An empty nickname takes the same text, while
    // a given one is kept.
    Statement name(ctx_.db.handle(),
                   "UPDATE accounts SET account_name = ?1 || (?2 + user_id), "
                   "nickname = CASE WHEN nickname = '' THEN ?1 || (?2 + user_id) ELSE nickname END "
                   "WHERE user_id = ?3");
    name.bind(1, namePrefix).bind(2, static_cast<int64_t>(kGameIdBase)).bind(3, static_cast<int64_t>(userId));
    if (!name.run()) {
        return std::nullopt;
    }
    // Read back from the table, because the final name is put together by the SQL and not known
    // here.
    std::optional<Account> account = findById(userId);
    if (!account) {
        return std::nullopt;
    }
    return IssuedAccount{*account, secret};
}

// There is no search by machine first, so a known machineId does not lead back to its earlier
// account.
std::optional<IssuedAccount> AccountStore::registerGuest(const std::string& machineId) {
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    std::optional<IssuedAccount> created = createAccount("游客", "", 0, machineId);
    if (!created || !tx.commit()) {
        return std::nullopt;
    }
    return created;
}

std::optional<Account> AccountStore::robotAccount(int robotNumber) {
    // This text in guest_machine is the key that finds the robot again: number 3 is stored as
    // "robot:3".
    const std::string machine = "robot:" + std::to_string(robotNumber);
    // The search and the insert share one transaction, so two callers cannot both find nothing and
    // each create the account.
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    {
        // The inner scope finalizes the query before the account is created, so no read is left
        // open during the writes and the commit.
        Statement query(ctx_.db.handle(), "SELECT " ACCOUNT_COLUMNS " FROM accounts WHERE guest_machine = ?1");
        query.bind(1, machine);
        if (query.step()) {
            return readAccount(query);  // nothing written: the transaction rolls back harmlessly
        }
    }
    std::optional<IssuedAccount> created = createAccount("机器人", "", 0, machine);
    if (!created || !tx.commit()) {
        return std::nullopt;
    }
    return created->account;
}

std::optional<IssuedAccount> AccountStore::signInWeChat(const std::string& wechatCode,
                                                        const std::string& nickname, uint8_t gender) {
    if (wechatCode.empty()) {
        return std::nullopt;
    }
    Transaction tx(ctx_.db);
    if (!tx.active()) {
        return std::nullopt;
    }
    std::optional<IssuedAccount> result;
    if (std::optional<uint32_t> existing = userForWeChatCode(wechatCode)) {
        // For a known code the nickname and gender passed in are ignored; the account keeps what
        // it has. If either step fails, result stays empty and the new secret is rolled back, so
        // the old one still works.
        std::optional<std::string> secret = issueSecret(*existing);
        std::optional<Account> account = findById(*existing);
        if (secret && account) {
            result = IssuedAccount{*account, *secret};
        }
    } else {
        result = createAccount("wx", nickname, gender, "");
        if (result) {
            Statement map(ctx_.db.handle(),
                          "INSERT INTO wechat_identities (wechat_code, user_id) VALUES (?1, ?2)");
            map.bind(1, wechatCode).bind(2, static_cast<int64_t>(result->account.userId));
            if (!map.run()) {
                // Clearing the result skips the commit, which removes the new account too;
                // otherwise it would stay behind with no code leading to it.
                result.reset();
            }
        }
    }
    if (!result || !tx.commit()) {
        return std::nullopt;
    }
    return result;
}

bool AccountStore::verifySecret(uint32_t userId, const std::string& secret) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    Statement query(ctx_.db.handle(), "SELECT secret_salt, secret_hash FROM accounts WHERE user_id = ?1");
    query.bind(1, static_cast<int64_t>(userId));
    if (!query.step()) {
        return false;
    }
    return secretMatches(secret, SecretDigest{query.columnText(0), query.columnText(1)});
}

std::optional<std::string> AccountStore::issueSecret(uint32_t userId) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    std::string secret = generateSecret();
    SecretDigest digest = digestSecret(secret);
    Statement update(ctx_.db.handle(), "UPDATE accounts SET secret_salt = ?1, secret_hash = ?2 WHERE user_id = ?3");
    update.bind(1, digest.salt).bind(2, digest.hash).bind(3, static_cast<int64_t>(userId));
    // An UPDATE that matches no row still succeeds, so the change count is what reveals an unknown
    // user.
    if (!update.run() || ctx_.db.changes() != 1) {
        return std::nullopt;
    }
    return secret;
}

std::optional<int64_t> AccountStore::adjustRoomCards(uint32_t userId, int64_t delta) {
    std::lock_guard<std::recursive_mutex> lock(ctx_.db.mutex());
    // Test and change are one statement, so the balance cannot move between them. From 3 cards a
    // delta of -3 leaves 0, while -4 matches no row and gives none, just as an unknown user does.
    Statement update(ctx_.db.handle(),
                     "UPDATE accounts SET room_cards = room_cards + ?1 "
                     "WHERE user_id = ?2 AND room_cards + ?1 >= 0");
    update.bind(1, delta).bind(2, static_cast<int64_t>(userId));
    if (!update.run() || ctx_.db.changes() != 1) {
        return std::nullopt;
    }
    std::optional<Account> account = findById(userId);
    if (!account) {
        return std::nullopt;
    }
    return account->roomCards;
}

}  // namespace server::store
