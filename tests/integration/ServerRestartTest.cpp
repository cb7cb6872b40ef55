// A restart over the same data folder keeps every finished match with its rounds and replay
// texts; rooms that were open when the server stopped are closed.
#include <gtest/gtest.h>

#include "net/protocol/records/PlazaRecords.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

// Checks what survives when the server stops and starts again over the same data. Before the
// restart one player finishes a four-round match while another opens a room and waits in it.
// Afterwards the finished match is compared with a copy read earlier, and the waiting room is
// looked for at the login server, at the game server and in the store. All three must agree that
// it is gone.
TEST(ServerRestart, FinishedMatchesSurviveARestartAndOpenRoomsAreClosed) {
    TestStack server;
    auto player = server.guest();
    auto waiting = server.guest();
    uint32_t openRoom = 0;
    {
        // This scope closes both clients before the server is stopped.
        TestClient client(server.gamePort());
        ASSERT_TRUE(logOnGame(client, player));
        createTable(client, ruleRecord(0, 4, 1), 3);
        WireBot bot(client, player.account.userId);
        ASSERT_TRUE(bot.playUntil(
            [&](const Packet& p) { return p.is(MDM_GF_GAME, SUB_S_GAME_END) && bot.tableInfo().wPlayedCount == 4; },
            60000));

        TestClient other(server.gamePort());
        ASSERT_TRUE(logOnGame(other, waiting));
        // With no robots the table cannot fill, so its room is still open when the server stops.
        createTable(other, ruleRecord(0, 4, 0), 0);
        auto info = enterTable(other);
        ASSERT_TRUE(info);
        openRoom = info->dwTableID;
    }
    // Taken before the restart as the yardstick for the scores below.
    auto before = server.stack().call<std::vector<server::store::MatchSummary>>(
        [&] { return server.stack().store().records().matchesOfUser(player.account.userId, 5); });
    ASSERT_EQ(before.size(), 1u);

    server.stopServer();
    // The ports are asked for again after this, as they need not be the old ones.
    server.start();

    auto after = server.stack().call<std::vector<server::store::MatchSummary>>(
        [&] { return server.stack().store().records().matchesOfUser(player.account.userId, 5); });
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].playedCount, 4);
    EXPECT_TRUE(after[0].endedAt.has_value());
    for (size_t chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(after[0].players[chair].totalScore, before[0].players[chair].totalScore);
    }
    auto rounds = server.stack().call<std::vector<server::store::RoundRecord>>(
        [&] { return server.stack().store().records().roundsOfMatch(after[0].matchId); });
    ASSERT_EQ(rounds.size(), 4u);
    for (const auto& round : rounds) {
        // These markers show that the texts came back with content, the deal in one and the final
        // entry in the other.
        EXPECT_NE(round.dealText.find("A:"), std::string::npos);
        EXPECT_NE(round.stepText.find(":F:"), std::string::npos);
    }

    // The room that was waiting is gone: the login server no longer sends its owner back there,
    // and its number finds no table.
    TestClient login(server.loginPort());
    login.sendRecord(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_LOGON_GUEST,
                     protocol::makeGuestLogon(waiting.account.accountName, waiting.secret));
    // Everything up to the finish packet is collected, because only the complete sequence can show
    // that no packet sends the player back to a game server.
    std::vector<Packet> sequence;
    ASSERT_TRUE(login.waitUntil([&](const Packet& p) {
        sequence.push_back(p);
        return p.is(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_LOGON_FINISH);
    }));
    for (const Packet& p : sequence) {
        EXPECT_FALSE(p.is(protocol::plaza::MDM_GP_LOGON, protocol::plaza::SUB_GP_LOGON_SERVER_ID));
    }
    TestClient game(server.gamePort());
    game.sendRecord(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, protocol::makeRequestRoom(waiting.account.userId, openRoom));
    auto where = game.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_SERVER);
    ASSERT_TRUE(where);
    // Server id 0 means no server has this room; a server that can be joined has an id from 1 up.
    EXPECT_EQ(where->as<TAVU_CMD_GR_LogonServer>().wServerID, 0);
    // Asks the store directly, so a room still marked open there would be noticed even if the
    // servers did not offer it.
    auto room = server.stack().call<std::optional<server::store::Room>>(
        [&] { return server.stack().store().rooms().findOpenRoom(openRoom); });
    EXPECT_FALSE(room);
}

}  // namespace
