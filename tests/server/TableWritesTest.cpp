// What a table's seats are told waits for the store writes it depends on: the deal for the owner's
// charge, a round's result for the round's record. The writer is held up by a job of the test's
// own, so that the wait shows.
#include <gtest/gtest.h>

#include <chrono>

#include "tests/server/HeldWriter.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

// Plays for a while (bounded) and says whether the packet came.
bool arrives(WireBot& bot, uint16_t main, uint16_t sub, int timeoutMs) {
    return bot.playUntil([&](const Packet& p) { return p.is(main, sub); }, timeoutMs);
}

// An owner logged on to the game server.
class TableWrites : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(logOnGame(client, owner)); }
    server::store::StoreWriter& writer() { return server.stack().store().writer(); }

    TestStack server;
    server::store::IssuedAccount owner = server.guest();
    TestClient client{server.gamePort()};
};

TEST_F(TableWrites, TheDealWaitsUntilTheOwnersChargeIsCommitted) {
    createTable(client, ruleRecord(0, 4, 0), 3);
    auto seat = client.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS);
    ASSERT_TRUE(seat);
    WireBot bot(client, owner.account.userId);
    bot.setChair(seat->as<CMD_GR_UserSeatState>().wChairID);
    // The writer holds the file's write lock while it works, so the room is made before.
    HeldWriter held(writer());
    client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
    // Ready with three robots: the match begins on the server, but not for the seat.
    EXPECT_FALSE(arrives(bot, MDM_GF_GAME, SUB_S_CHIP, 400));
    held.release();
    std::optional<CMD_GR_UserProps> cards;
    ASSERT_TRUE(bot.playUntil([&](const Packet& p) {
        if (p.is(MDM_GR_USER, SUB_GR_USER_PROPS)) cards = p.as<CMD_GR_UserProps>();
        return p.is(MDM_GF_GAME, SUB_S_CHIP);
    }));
    ASSERT_TRUE(cards) << "the owner's cards come before the deal";
    EXPECT_EQ(cards->dwRoomCard, 9u);
}

TEST_F(TableWrites, ARoundsResultWaitsUntilTheRoundIsStored) {
    createTable(client, ruleRecord(0, 4, 1), 3);
    WireBot bot(client, owner.account.userId);
    ASSERT_TRUE(arrives(bot, MDM_GF_GAME, SUB_S_GAME_END, 30000));
    const uint32_t room = bot.tableInfo().dwTableID;
    auto playedOnServer = [&] {
        return server.stack().call<int>([&] { return server.stack().gameServer(0).table(room)->table().playedCount(); });
    };
    auto storedRounds = [&] {
        return server.stack().call<size_t>([&] {
            auto matches = server.stack().store().records().matchesOfUser(owner.account.userId, 1);
            return matches.empty() ? size_t{0} : server.stack().store().records().roundsOfMatch(matches[0].matchId).size();
        });
    };
    EXPECT_EQ(storedRounds(), 1u) << "told of round 1, so it is stored";

    HeldWriter held(writer());
    // The second round plays to its end on the server; its result does not reach the seat.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (playedOnServer() < 2 && std::chrono::steady_clock::now() < deadline) {
        ASSERT_FALSE(arrives(bot, MDM_GF_GAME, SUB_S_GAME_END, 50)) << "a result came before its round was stored";
    }
    ASSERT_EQ(playedOnServer(), 2);
    EXPECT_FALSE(arrives(bot, MDM_GF_GAME, SUB_S_GAME_END, 300));
    EXPECT_EQ(storedRounds(), 1u);

    held.release();
    ASSERT_TRUE(arrives(bot, MDM_GF_GAME, SUB_S_GAME_END, 5000));
    EXPECT_EQ(bot.tableInfo().wPlayedCount, 2);
    EXPECT_EQ(storedRounds(), 2u) << "told of round 2, so it is stored";
}

}  // namespace
