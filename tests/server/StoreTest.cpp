/*
 * Runs the store's accounts, rooms, records and service parts against real SQLite files in
 * temporary folders. Tests on the fixture each get a newly opened store with a clock the test
 * controls, a fixed seed and five starting room cards. Within a test the steps build on each
 * other, because room charges, rewards and completed orders all change the same card balance that
 * is read back through accounts. The restart and open tests manage their own Store objects, since
 * they need to end one store and open another or to prepare a file beforehand.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <set>

#include "server/store/Store.h"
#include "tests/support/TestSupport.h"

using namespace server::store;

namespace {

// The clock reads through the pointer, so a test moves the store's time by changing its own
// variable, which must outlive the store. The five starting cards are the base for the balances
// expected below.
StoreOptions fixedOptions(int64_t* clock) {
    StoreOptions options;
    options.clock = [clock] { return *clock; };
    options.seed = 7;
    options.initialRoomCards = 5;
    return options;
}

class StoreFixture : public ::testing::Test {
protected:
    // A failed assertion here makes gtest skip the test body, so no test runs on a store that did
    // not open.
    void SetUp() override { ASSERT_TRUE(store.open(Store::fileIn(dir.path()))); }

    // The order of these members matters. The store's options take the address of now, and
    // destruction runs in reverse, so the store goes first while its clock and folder still exist.
    testsupport::TempDir dir;
    int64_t now = 1700000000;
    Store store{fixedOptions(&now)};
};

// Tests compare this only as a whole, to see that a room gives back the rule it was created with.
const RuleWords kRule{1, 4, 0, 1, 1, 0, 1, 0};

}  // namespace

TEST_F(StoreFixture, GuestAccountsGetNamesSecretsAndStartingCards) {
    std::optional<IssuedAccount> first = store.accounts().registerGuest("machine-a");
    std::optional<IssuedAccount> second = store.accounts().registerGuest("machine-b");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first->account.userId, second->account.userId);
    EXPECT_NE(first->account.gameId, second->account.gameId);
    // The account name is built from the game id, not the user id. The lookup of "游客0" further
    // down has the right form but belongs to no account, so it must find nothing.
    EXPECT_EQ(first->account.accountName, "游客" + std::to_string(first->account.gameId));
    EXPECT_EQ(first->account.nickname, first->account.accountName);
    EXPECT_EQ(first->account.guestMachine, "machine-a");
    EXPECT_EQ(first->account.roomCards, 5);
    EXPECT_EQ(first->secret.size(), 32u);
    EXPECT_NE(first->secret, second->secret);

    std::optional<Account> byName = store.accounts().findByAccountName(first->account.accountName);
    ASSERT_TRUE(byName);
    EXPECT_EQ(byName->userId, first->account.userId);
    EXPECT_FALSE(store.accounts().findByAccountName("游客0"));
    EXPECT_FALSE(store.accounts().findById(999999));
}

TEST_F(StoreFixture, SecretsVerifyOnlyForTheirAccountAndRotate) {
    IssuedAccount a = *store.accounts().registerGuest("m1");
    IssuedAccount b = *store.accounts().registerGuest("m2");
    // The near misses matter most: a secret cut to 31 of its 32 characters or extended by one must
    // fail, so neither a prefix match nor a truncated comparison will do. An unknown user gives
    // false like a wrong secret.
    struct Case {
        uint32_t user;
        std::string secret;
        bool expected;
    } cases[] = {
        {a.account.userId, a.secret, true},
        {a.account.userId, b.secret, false},
        {b.account.userId, b.secret, true},
        {a.account.userId, "", false},
        {a.account.userId, a.secret.substr(0, 31), false},
        {a.account.userId, a.secret + "x", false},
        {12345, a.secret, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(store.accounts().verifySecret(c.user, c.secret), c.expected) << c.user << " " << c.secret;
    }
    // Issuing a new secret replaces the old one, so an account has one valid secret at a time. For
    // an unknown user nothing is issued.
    std::optional<std::string> rotated = store.accounts().issueSecret(a.account.userId);
    ASSERT_TRUE(rotated);
    EXPECT_FALSE(store.accounts().verifySecret(a.account.userId, a.secret));
    EXPECT_TRUE(store.accounts().verifySecret(a.account.userId, *rotated));
    EXPECT_FALSE(store.accounts().issueSecret(424242));
}

TEST_F(StoreFixture, SecretsAreNotKeptInClear) {
    IssuedAccount a = *store.accounts().registerGuest("m1");
    store.close();
    // With write-ahead logging, recent pages can sit in the "-wal" file instead of the main one,
    // so both are searched.
    std::string bytes = testsupport::readFile(Store::fileIn(dir.path())) +
                        testsupport::readFile(Store::fileIn(dir.path()).string() + "-wal");
    EXPECT_EQ(bytes.find(a.secret), std::string::npos);
    EXPECT_NE(bytes.find(a.account.accountName), std::string::npos);  // the file is readable at all
}

TEST_F(StoreFixture, WeChatCodeMapsToOneAccountWithAFreshSecretEachTime) {
    std::optional<IssuedAccount> first = store.accounts().signInWeChat("code-1", "小明", 1);
    // Signing in again with a known code finds the existing account. The new nickname is ignored,
    // but a new secret is issued and the one from the first sign-in stops working.
    std::optional<IssuedAccount> again = store.accounts().signInWeChat("code-1", "ignored", 2);
    std::optional<IssuedAccount> other = store.accounts().signInWeChat("code-2", "小红", 2);
    ASSERT_TRUE(first && again && other);
    EXPECT_EQ(first->account.userId, again->account.userId);
    EXPECT_EQ(again->account.nickname, "小明");
    EXPECT_EQ(first->account.gender, 1);
    EXPECT_NE(first->account.userId, other->account.userId);
    EXPECT_NE(first->secret, again->secret);
    EXPECT_FALSE(store.accounts().verifySecret(first->account.userId, first->secret));
    EXPECT_TRUE(store.accounts().verifySecret(first->account.userId, again->secret));
    EXPECT_EQ(store.accounts().userForWeChatCode("code-2"), other->account.userId);
    EXPECT_FALSE(store.accounts().userForWeChatCode("code-3"));
    // An empty code is refused; otherwise everyone signing in without a code would share one
    // account.
    EXPECT_FALSE(store.accounts().signInWeChat("", "x", 0));
}

TEST_F(StoreFixture, TextWithQuotesAndSqlIsStoredVerbatim) {
    // The quote and bracket would end a literal and a call if the text were pasted into a
    // statement. It is used both as the code and as the nickname, so lookup and storage are
    // covered.
    const std::string hostile = "x'); DROP TABLE accounts; --\"";
    std::optional<IssuedAccount> account = store.accounts().signInWeChat(hostile, hostile, 0);
    ASSERT_TRUE(account);
    EXPECT_EQ(account->account.nickname, hostile);
    EXPECT_EQ(store.accounts().userForWeChatCode(hostile), account->account.userId);
    // Registering another guest shows that the accounts table is still there.
    EXPECT_TRUE(store.accounts().registerGuest("still-works"));
}

TEST_F(StoreFixture, RoomCardsNeverGoBelowZero) {
    uint32_t user = store.accounts().registerGuest("m")->account.userId;
    // Each step works on the balance left by the one before, starting from 5: 5-2=3, 3-3=0, then
    // -1 is refused and leaves 0, 0+4=4, -5 is refused and leaves 4, and a change of 0 just
    // reports 4. Refusal means no value and no partial deduction.
    struct Step {
        int64_t delta;
        std::optional<int64_t> balance;
    } steps[] = {{-2, 3}, {-3, 0}, {-1, std::nullopt}, {4, 4}, {-5, std::nullopt}, {0, 4}};
    for (const Step& step : steps) {
        EXPECT_EQ(store.accounts().adjustRoomCards(user, step.delta), step.balance) << step.delta;
    }
    EXPECT_EQ(store.accounts().findById(user)->roomCards, 4);
    EXPECT_FALSE(store.accounts().adjustRoomCards(777777, 1));
}

TEST_F(StoreFixture, RoomsHaveFreshSixDigitNumbersAndAreChargedOnce) {
    uint32_t owner = store.accounts().registerGuest("m")->account.userId;
    std::set<uint32_t> numbers;
    std::vector<Room> rooms;
    // Creating rooms costs nothing: twenty are made with five cards, and the first charge below
    // still starts from 5. All twenty are open together, so their numbers must differ.
    for (int i = 0; i < 20; ++i) {
        std::optional<Room> room = store.rooms().createRoom(owner, kRule, 3);
        ASSERT_TRUE(room);
        EXPECT_GE(room->roomNumber, 100000u);
        EXPECT_LE(room->roomNumber, 999999u);
        numbers.insert(room->roomNumber);
        rooms.push_back(*room);
    }
    EXPECT_EQ(numbers.size(), 20u);
    std::optional<Room> found = store.rooms().findOpenRoom(rooms[0].roomNumber);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->rule, kRule);
    EXPECT_EQ(found->serverId, 3);
    EXPECT_EQ(found->ownerUserId, owner);
    EXPECT_FALSE(store.rooms().createRoom(999999, kRule, 3)) << "unknown owner";

    // The owner starts with 5 cards. Charging 2 leaves 3, and a second charge for the same room
    // takes nothing. The next room asks for 4, more than the 3 left, so it is refused without
    // touching the balance, which ends at 3. An unknown room is a failure of its own kind, not a
    // lack of cards.
    EXPECT_EQ(store.rooms().chargeOwner(rooms[0].roomId, 2), ChargeResult::Charged);
    EXPECT_EQ(store.rooms().chargeOwner(rooms[0].roomId, 2), ChargeResult::AlreadyCharged);
    EXPECT_EQ(store.rooms().chargeOwner(rooms[1].roomId, 4), ChargeResult::NotEnoughCards);
    EXPECT_EQ(store.accounts().findById(owner)->roomCards, 3);
    EXPECT_EQ(store.rooms().chargeOwner(424242, 1), ChargeResult::Failed);

    // A closed room can no longer be found by its number. It also drops out of the bulk close,
    // which returns how many rooms it closed: 20-1=19.
    EXPECT_TRUE(store.rooms().setState(rooms[0].roomId, RoomState::Closed));
    EXPECT_FALSE(store.rooms().findOpenRoom(rooms[0].roomNumber));
    EXPECT_EQ(store.rooms().closeOpenRooms(), 19);
    EXPECT_FALSE(store.rooms().findOpenRoom(rooms[1].roomNumber));
}

TEST_F(StoreFixture, RoundsAddUpInTheMatchTotals) {
    std::array<SeatedPlayer, 4> players;
    for (uint16_t chair = 0; chair < 4; ++chair) {
        IssuedAccount a = *store.accounts().registerGuest("m" + std::to_string(chair));
        players[chair] = SeatedPlayer{a.account.userId, a.account.nickname};
    }
    int64_t roomId = store.rooms().createRoom(players[0].userId, kRule, 1)->roomId;
    std::optional<int64_t> matchId = store.records().beginMatch(roomId, players);
    ASSERT_TRUE(matchId);

    RoundRecord round;
    round.matchId = *matchId;
    round.roundIndex = 1;
    round.huUser = 2;
    round.provideUser = 0;
    // Scores are by chair and add up over the rounds. Chair 0 gets -3 and then 6, total 3; chair 2
    // gets 3 and then -2, total 1.
    round.scores = {-3, 0, 3, 0};
    round.dealText = "A:0:1:2:3";
    round.stepText = "0:O:1,0:F:-3:0:3:0";
    std::array<ChairRoundStats, 4> stats{};
    stats[2].discardWins = 1;
    stats[1].exposedKongs = 1;
    std::optional<int64_t> first = store.records().recordRound(round, stats);
    round.roundIndex = 2;
    round.scores = {6, -2, -2, -2};
    // Cleared before the second round, because each call adds its counters to the match totals;
    // leftovers from round one would be counted twice.
    stats = {};
    stats[0].selfDrawnWins = 1;
    stats[0].concealedKongs = 1;
    std::optional<int64_t> second = store.records().recordRound(round, stats);
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The index is unique within a match. The refused record must leave no trace, so the match
    // below still shows two rounds played and unchanged totals.
    round.roundIndex = 2;
    EXPECT_FALSE(store.records().recordRound(round, stats)) << "a round index is stored once";

    std::optional<MatchSummary> match = store.records().match(*matchId);
    ASSERT_TRUE(match);
    EXPECT_EQ(match->playedCount, 2);
    ASSERT_EQ(match->players.size(), 4u);
    EXPECT_EQ(match->players[0].totalScore, 3);
    EXPECT_EQ(match->players[2].totalScore, 1);
    EXPECT_EQ(match->players[2].discardWins, 1);
    EXPECT_EQ(match->players[0].selfDrawnWins, 1);
    EXPECT_EQ(match->players[0].concealedKongs, 1);
    EXPECT_EQ(match->players[1].exposedKongs, 1);
    EXPECT_FALSE(match->endedAt);

    // Moving the clock shows that the end time is taken when the match is finished, not when it
    // began.
    now += 60;
    EXPECT_TRUE(store.records().finishMatch(*matchId, true));
    // The second call passes the opposite flag. Since it is refused, the match must still be
    // marked as dismissed.
    EXPECT_FALSE(store.records().finishMatch(*matchId, false)) << "finished once";
    match = store.records().match(*matchId);
    EXPECT_TRUE(match->dismissed);
    EXPECT_EQ(match->endedAt, now);

    round.matchId = 999;
    round.roundIndex = 1;
    EXPECT_FALSE(store.records().recordRound(round, stats)) << "unknown match";
    // Any seated player finds the match, here the one in the last chair. An unknown user gets an
    // empty list.
    EXPECT_EQ(store.records().matchesOfUser(players[3].userId, 10).size(), 1u);
    EXPECT_TRUE(store.records().matchesOfUser(555555, 10).empty());
}

TEST(StoreRestart, FinishedMatchesAndAccountsSurviveReopening) {
    testsupport::TempDir dir;
    int64_t now = 1700000000;
    // These values outlive the first store, so the reopened one can be checked against them.
    uint32_t owner = 0;
    std::string secret;
    int64_t matchId = 0;
    int64_t roundId = 0;
    uint32_t roomNumber = 0;
    {
        Store store(fixedOptions(&now));
        ASSERT_TRUE(store.open(Store::fileIn(dir.path())));
        IssuedAccount account = *store.accounts().registerGuest("m");
        owner = account.account.userId;
        secret = account.secret;
        std::array<SeatedPlayer, 4> players{};
        // One user sits in all four chairs, so a match must keep its players apart by chair, not
        // by user id.
        for (auto& p : players) {
            p = SeatedPlayer{owner, "同一人"};
        }
        Room room = *store.rooms().createRoom(owner, kRule, 1);
        roomNumber = room.roomNumber;
        matchId = *store.records().beginMatch(room.roomId, players);
        RoundRecord round;
        round.matchId = matchId;
        round.roundIndex = 1;
        round.scores = {1, -1, 2, -2};
        round.dealText = "A:0:11:12";
        round.stepText = "0:O:11,0:F:1:-1:2:-2";
        roundId = *store.records().recordRound(round, {});
        ASSERT_TRUE(store.records().finishMatch(matchId, false));
        // Creates the replay code before the restart, so the reopened store has to cope with a
        // round that already has one.
        ASSERT_TRUE(store.service().replayCodeFor(roundId));
        // No clean close: the next process opens the file as a crash would leave it.
    }
    Store reopened(fixedOptions(&now));
    ASSERT_TRUE(reopened.open(Store::fileIn(dir.path())));
    EXPECT_TRUE(reopened.accounts().verifySecret(owner, secret));
    std::optional<MatchSummary> match = reopened.records().match(matchId);
    ASSERT_TRUE(match);
    // The room number is read through the match, so the link from match to room has to survive as
    // well.
    EXPECT_EQ(match->roomNumber, roomNumber);
    EXPECT_EQ(match->playedCount, 1);
    EXPECT_TRUE(match->endedAt);
    std::vector<RoundRecord> rounds = reopened.records().roundsOfMatch(matchId);
    ASSERT_EQ(rounds.size(), 1u);
    EXPECT_EQ(rounds[0].roundId, roundId);
    EXPECT_EQ(rounds[0].dealText, "A:0:11:12");
    EXPECT_EQ(rounds[0].stepText, "0:O:11,0:F:1:-1:2:-2");
    EXPECT_EQ(rounds[0].scores, (std::array<int32_t, 4>{1, -1, 2, -2}));
    std::optional<std::string> code = reopened.service().replayCodeFor(roundId);
    ASSERT_TRUE(code);
    EXPECT_EQ(reopened.service().roundForReplayCode(*code), roundId);
    // Finishing a match does not close its room, so the room is still open after the restart and
    // the bulk close finds exactly one.
    EXPECT_EQ(reopened.rooms().closeOpenRooms(), 1) << "a room left open by the stopped server";
}

TEST(StoreOpen, RefusesANewerSchemaAndAnUnreadableFile) {
    testsupport::TempDir dir;
    {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "newer.sqlite").string().c_str(), &db), SQLITE_OK);
        // user_version is an integer that SQLite keeps in the file for the application's own use.
        // The store reads it as the schema version and must refuse one above its own instead of
        // working on tables it does not know.
        ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version=99", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    // SQLite opens files lazily, so opening such a file can succeed and the error appear only at
    // the first read. The store must still report the failure from open().
    testsupport::writeFile(dir / "garbage.sqlite", std::string(4096, 'x'));
    testsupport::LogCapture log(engine::LogLevel::Error);
    Store newer;
    EXPECT_FALSE(newer.open(dir / "newer.sqlite"));
    EXPECT_FALSE(newer.isOpen());
    Store garbage;
    EXPECT_FALSE(garbage.open(dir / "garbage.sqlite"));
    Store missingFolder;
    // SQLite creates a missing file but not missing folders.
    EXPECT_FALSE(missingFolder.open(dir / "no" / "such" / "folder.sqlite"));
    EXPECT_TRUE(log.contains("newer"));
}

TEST_F(StoreFixture, ServiceRecordsReplayCodesInvitationsRewardsAndOrders) {
    uint32_t alice = store.accounts().registerGuest("a")->account.userId;
    uint32_t bob = store.accounts().registerGuest("b")->account.userId;

    EXPECT_FALSE(store.service().replayCodeFor(31337)) << "no such round";
    EXPECT_FALSE(store.service().roundForReplayCode("00000000"));

    // Nobody can invite themselves, and a user keeps the first inviter. The link runs one way:
    // bob's inviter is alice, while alice has none.
    EXPECT_FALSE(store.service().bindInvitation(alice, alice));
    EXPECT_TRUE(store.service().bindInvitation(bob, alice));
    EXPECT_FALSE(store.service().bindInvitation(bob, alice)) << "bound once";
    EXPECT_EQ(store.service().inviterOf(bob), alice);
    EXPECT_FALSE(store.service().inviterOf(alice));

    // A reward is recorded and its cards credited together. The refused ones, a negative amount
    // and an unknown user, leave no record and no change, so alice has one reward and 5+3=8 cards.
    ASSERT_TRUE(store.service().grantReward(alice, "invite", 3));
    EXPECT_FALSE(store.service().grantReward(alice, "invite", -3));
    EXPECT_FALSE(store.service().grantReward(4242, "invite", 3));
    EXPECT_EQ(store.service().rewardsOf(alice).size(), 1u);
    EXPECT_EQ(store.accounts().findById(alice)->roomCards, 8);

    PurchaseOrder order;
    order.orderId = "WX-1";
    order.userId = bob;
    order.offerId = 2;
    order.roomCards = 10;
    order.priceCents = 1800;
    // Creating an order only records it as pending; the cards come with completion. Completing it
    // twice must not credit twice, so bob ends with 5+10=15, not 25.
    EXPECT_TRUE(store.service().createOrder(order));
    EXPECT_FALSE(store.service().createOrder(order)) << "order ids are unique";
    EXPECT_EQ(store.service().order("WX-1")->state, OrderState::Pending);
    EXPECT_TRUE(store.service().completeOrder("WX-1"));
    EXPECT_FALSE(store.service().completeOrder("WX-1")) << "paid once";
    EXPECT_FALSE(store.service().completeOrder("WX-2"));
    EXPECT_EQ(store.service().order("WX-1")->state, OrderState::Paid);
    EXPECT_EQ(store.accounts().findById(bob)->roomCards, 15);
}
