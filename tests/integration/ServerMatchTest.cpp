// Whole matches against the server stack on loopback: one client creates a room with three
// robots and plays every round through the wire; the stored match must add up and its replay
// texts must hold exactly the moves the client saw.
#include <gtest/gtest.h>

#include <numeric>

#include "tests/server/GameTestSupport.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;

// Plays a whole four-round match per rule variant and compares three views of it: what the client
// saw, what the store summarises and what the replay texts say. While the bot plays, a callback
// turns the packets of a round into a SeenRound, which starts empty at the deal and is kept at the
// round's end. Afterwards the owner leaves, the table closes, and the stored match and rounds are
// read back. Round i of the store is then checked against round i as seen.
struct Variant {
    const char* name;
    uint16_t city;
    uint16_t type;
    uint16_t queMen;
    uint16_t options;
};

// Columns follow the fields of Variant; the third row, for example, differs from the first only in
// queMen. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
const Variant kVariants[] = {
    {"QelaroDiscard", 0, 0, 0, 0},
    {"QelaroSelfDrawWild", 0, 1, 0, 0},
    {"QelaroDiscardMissingSuit", 0, 0, 1, 0},
    {"VeshoDiscardAllOptions", 1, 0, 0, 1},
    {"VeshoSelfDrawWildAllOptions", 1, 1, 1, 1},
};

// What the client saw of one round.
struct SeenRound {
    // Held in the replay parser's own step type, so the two lists can be compared directly.
    std::vector<gametest::ParsedStep> discards;  // 'O' steps from 100/101
    std::vector<std::pair<int, unsigned>> melds;  // chair and tile from 100/104
    std::vector<unsigned> ownDraws;
    std::vector<unsigned> ownDeal;
    CMD_S_GameEnd end{};
    bool discardOnShow = false;  // the last move was a discard, not yet drawn past or claimed
};

class ServerMatch : public ::testing::TestWithParam<Variant> {};

TEST_P(ServerMatch, ACreatorAndThreeRobotsPlayFourRoundsThatAddUpAndReplayAsSeen) {
    const Variant& variant = GetParam();
    TestStack server;
    auto owner = server.guest();
    // Remembered from before the match to check the price of the room afterwards.
    const int64_t cardsBefore = owner.account.roomCards;

    TestClient client(server.gamePort());
    ASSERT_TRUE(client.connected());
    // Room number 0 asks for a server without naming a room, and the answer must be game server 1.
    client.sendRecord(MDM_GR_LOGON, SUB_GR_REQUEST_ROOM, protocol::makeRequestRoom(owner.account.userId, 0));
    auto where = client.waitFor(MDM_GR_LOGON, SUB_GR_LOGON_SERVER);
    ASSERT_TRUE(where);
    EXPECT_EQ(where->as<TAVU_CMD_GR_LogonServer>().wServerID, 1);
    ASSERT_TRUE(logOnGame(client, owner));
    createTable(client, ruleRecord(variant.city, 4, variant.type, variant.queMen, variant.options), 3);

    WireBot bot(client, owner.account.userId);
    std::vector<SeenRound> rounds;
    SeenRound current;
    bool matchOver = false;
    ASSERT_TRUE(bot.playUntil(
        [&](const Packet& p) {
            if (p.is(MDM_GF_GAME, SUB_S_GAME_START)) {
                // Starts the round with empty lists, so nothing carries over from the round
                // before.
                current = SeenRound{};
                auto start = p.as<CMD_S_GameStart>();
                for (uint8_t tile : start.cbCardData) {
                    // Zero marks an unused slot, not a tile.
                    if (tile != 0) current.ownDeal.push_back(tile);
                }
            } else if (p.is(MDM_GF_GAME, SUB_S_OUT_CARD)) {
                auto out = p.as<CMD_S_OutCard>();
                current.discards.push_back({out.wOutCardUser, 'O', {out.cbOutCardData}});
                current.discardOnShow = true;
            } else if (p.is(MDM_GF_GAME, SUB_S_OPERATE_RESULT)) {
                auto result = p.as<CMD_S_OperateResult>();
                current.melds.emplace_back(result.wOperateUser, result.cbOperateCard);
                current.discardOnShow = false;
            } else if (p.is(MDM_GF_GAME, SUB_S_SEND_CARD)) {
                // A draw by any chair means the last discard can no longer be claimed, but only
                // the client's own drawn tiles are kept for comparison.
                current.discardOnShow = false;
                auto draw = p.as<CMD_S_SendCard>();
                if (draw.wCurrentUser == bot.chair()) current.ownDraws.push_back(draw.cbCardData);
            } else if (p.is(MDM_GF_GAME, SUB_S_GAME_END)) {
                current.end = p.as<CMD_S_GameEnd>();
                const CMD_S_GameEnd& end = current.end;
                // Someone supplied the winning tile, yet no discard was lying open. Example: chair
                // 2 discards (flag true), chair 3 draws (false) and adds to a kong, and chair 0
                // wins on that tile, so a discard by chair 3 is added. After a win on a plain
                // discard the flag is still true and nothing is added, as that tile was recorded
                // when it was played.
                if (end.wProvideUser != 0xFFFF && !current.discardOnShow) {
                    // A robbed kong: the replay shows its tile played out of the konger's hand.
                    current.discards.push_back({end.wProvideUser, 'O', {end.cbHuCard}});
                }
                rounds.push_back(current);
                matchOver = bot.tableInfo().wPlayedCount >= 4;
            }
            return matchOver;
        },
        60000));
    // Must stop the test on failure, since the loop below indexes four rounds.
    ASSERT_EQ(rounds.size(), 4u);
    size_t discardsSeen = 0;
    for (const SeenRound& round : rounds) discardsSeen += round.discards.size();
    // Guards against a hollow pass in which empty lists are compared with empty lists.
    EXPECT_GT(discardsSeen, 0u);
    EXPECT_EQ(bot.tableInfo().wPlayedCount, 4);
    const auto& totals = bot.tableInfo().UserTotal;
    // Points only move between players, for example +6, -2, -2, -2.
    EXPECT_EQ(totals[0].lTotalScore + totals[1].lTotalScore + totals[2].lTotalScore + totals[3].lTotalScore, 0);

    // Leaving after the result closes the table: the robots need not watch.
    client.send(MDM_GR_USER, SUB_GR_USER_STANDUP_REQ);
    auto gone = client.waitFor(MDM_GR_USER, SUB_GR_USER_STATUS);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->as<CMD_GR_UserSeatState>().cbUserStatus, US_FREE);
    // Polled, because the table may close a little after the client gets its answer.
    EXPECT_TRUE(server.eventually([](auto& stack) { return stack.gameServer(0).tableCount() == 0; }));

    auto stored = server.stack().call<std::vector<server::store::MatchSummary>>(
        [&] { return server.stack().store().records().matchesOfUser(owner.account.userId, 10); });
    ASSERT_EQ(stored.size(), 1u);
    const auto& match = stored[0];
    EXPECT_EQ(match.playedCount, 4);
    EXPECT_FALSE(match.dismissed);
    ASSERT_EQ(match.players.size(), 4u);
    int32_t sum = 0;
    for (const auto& player : match.players) {
        sum += player.totalScore;
        // Looked up by the stored chair, so the order of the stored players does not matter.
        EXPECT_EQ(player.totalScore, totals[player.chair].lTotalScore);
    }
    EXPECT_EQ(sum, 0);
    // The whole match costs its creator one room card, not one per round.
    EXPECT_EQ(server.roomCards(owner.account.userId), cardsBefore - 1);

    auto stepsOf = server.stack().call<std::vector<server::store::RoundRecord>>(
        [&] { return server.stack().store().records().roundsOfMatch(match.matchId); });
    ASSERT_EQ(stepsOf.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE("round " + std::to_string(i + 1));
        const SeenRound& seen = rounds[i];
        gametest::ParsedReplay replay = gametest::parseReplay(stepsOf[i].dealText, stepsOf[i].stepText);
        EXPECT_EQ(std::accumulate(seen.end.lGameScore, seen.end.lGameScore + 4, 0), 0);
        // Without a final entry the scores compared next would mean nothing.
        ASSERT_TRUE(replay.hasFinal);
        for (int chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(replay.final[chair], seen.end.lGameScore[chair]);
        }
        // Both hands are copied and sorted because the deal may list the tiles in another order
        // than the packet did.
        std::vector<unsigned> dealt = replay.hands[bot.chair()];
        std::vector<unsigned> ownDeal = seen.ownDeal;
        std::sort(dealt.begin(), dealt.end());
        std::sort(ownDeal.begin(), ownDeal.end());
        EXPECT_EQ(dealt, ownDeal);
        std::vector<gametest::ParsedStep> discards;
        std::vector<std::pair<int, unsigned>> melds;
        std::vector<unsigned> ownDraws;
        for (const auto& step : replay.steps) {
            if (step.kind == 'O') discards.push_back(step);
            // These four letters are the meld steps; the first value is the tile, which matches
            // the pair kept from the operate result.
            if (std::string("PDXA").find(step.kind) != std::string::npos) melds.emplace_back(step.chair, step.values[0]);
            if (step.kind == 'S' && step.chair == bot.chair()) ownDraws.push_back(step.values[0]);
            // A round without a winner has no such step, so these two checks are then skipped.
            if (step.kind == 'H') {
                EXPECT_EQ(step.chair, seen.end.wHuUser);
                EXPECT_EQ(step.values[0], seen.end.cbHuCard);
            }
        }
        EXPECT_EQ(discards, seen.discards);
        EXPECT_EQ(melds, seen.melds);
        // Covers the client's own chair only, as that is all it collected.
        EXPECT_EQ(ownDraws, seen.ownDraws);
    }
}

// Runs the test once per row and names the run after it, such as the one ending in /QelaroDiscard.
INSTANTIATE_TEST_SUITE_P(Variants, ServerMatch, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& info) { return std::string(info.param.name); });

}  // namespace
