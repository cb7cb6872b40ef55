// The shared wall files (tests/data/walls) play as their comments say: the local player on chair 0
// against three server robots, through the client's framing, under both rule sets with wins on a
// discard. Each step checks what the wire shows, and the stored replay the whole round.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/store/Store.h"
#include "tests/server/GameTestSupport.h"
#include "tests/server/NetTestStack.h"

namespace {

using namespace nettest;
using gametest::ParsedStep;

// Plays fixed rounds from prepared walls and compares what the local client receives with a
// script. WallRound owns the stack and reads one stream of packets: next runs forward to the
// wanted sub command while answer reacts to whatever passes on the way, so a test has to ask for
// packets in the order the server sends them. Moves go out through discard and operate. After the
// game end, storedSteps fetches the round from the server's store, to be compared with what the
// wire showed.
void expectOut(const CMD_S_OutCard& out, uint16_t chair, uint8_t tile) {
    EXPECT_EQ(out.wOutCardUser, chair);
    EXPECT_EQ(out.cbOutCardData, tile) << "discard of chair " << chair;
}

// The local player of one table over a wall file: robots on the other three chairs (at once, no
// think time), the pao stage answered with 0/0; the test makes every other move.
class WallRound {
public:
    // The wall goes into the stack in the initialiser, ahead of createTable, so it is in place
    // before any table can be dealt.
    WallRound(const char* wallFile, uint16_t city)
        : stack_(testsupport::readFile(testsupport::sourceDir() / "tests/data/walls" / wallFile)) {
        createTable(stack_.client(), ruleRecord(city, 4, 0), 3);
    }

    // The next game command of that sub command (main 100), answering the table's bookkeeping
    // (entering, readiness, the pao stage) on the way.
    Packet next(uint16_t sub) {
        // Packets of other kinds that come before the wanted one are answered if need be and
        // passed over, so a test that asks for a later packet too early loses the chance to check
        // those in between.
        std::optional<Packet> found = stack_.client().waitUntil([&](const Packet& p) {
            answer(p);
            return p.is(MDM_GF_GAME, sub);
        });
        EXPECT_TRUE(found) << "no 100/" << sub;
        // After a timeout the expectation has failed and an empty packet goes back, so the test
        // runs on with a zeroed record; a loop that waits for a value has to end on zeros as well.
        return found.value_or(Packet{});
    }
    template <typename Record>
    Record nextRecord(uint16_t sub) {
        return next(sub).as<Record>();
    }

    // Sends the move without reading its echo, which suits turns where the following next may pass
    // over the player's own SUB_S_OUT_CARD.
    void discard(uint8_t tile) {
        stack_.client().sendRecord(MDM_GF_GAME, SUB_C_OUT_CARD, protocol::makeOutCard(tile));
    }
    // Discards and sees the discard on the table.
    void play(uint8_t tile) {
        discard(tile);
        expectOut(nextRecord<CMD_S_OutCard>(SUB_S_OUT_CARD), 0, tile);
    }
    // The next discards are these (chair, tile), in this order.
    void expectDiscards(std::initializer_list<std::pair<uint16_t, uint8_t>> discards) {
        // Each entry reads one SUB_S_OUT_CARD, so the list must have no gaps: with chair 2 left
        // out, its discard would be compared with chair 3's entry.
        for (auto [chair, tile] : discards) {
            expectOut(nextRecord<CMD_S_OutCard>(SUB_S_OUT_CARD), chair, tile);
        }
    }
    void operate(uint8_t tile, uint16_t code) {
        stack_.client().sendRecord(MDM_GF_GAME, SUB_C_OPERATE_CARD, protocol::makeOperateCard(tile, code));
    }

    // The replay steps stored for the first round, once it has been stored.
    std::vector<ParsedStep> storedSteps() {
        std::vector<server::store::RoundRecord> rounds;
        const uint32_t owner = stack_.owner().account.userId;
        // The round may reach the store after the game-end packet, so the query repeats until a
        // round shows up. While no match is found, rounds stays empty and the polling goes on.
        EXPECT_TRUE(stack_.server().eventually([&](server::net::ServerStack& stack) {
            auto matches = stack.store().records().matchesOfUser(owner, 1);
            rounds = matches.empty() ? rounds : stack.store().records().roundsOfMatch(matches[0].matchId);
            return !rounds.empty();
        }));
        return rounds.empty() ? std::vector<ParsedStep>{}
                              : gametest::parseReplay(rounds[0].dealText, rounds[0].stepText).steps;
    }

private:
    // Leads the table to the deal: the owner's own US_SIT is answered with table ready, the option
    // packet leaves the game status in status_, and a scene is answered with user ready only while
    // that status is GS_FREE. Seating of the robots fails the user id check and triggers nothing.
    void answer(const Packet& p) {
        TestClient& client = stack_.client();
        if (p.is(MDM_GR_USER, SUB_GR_USER_STATUS) && p.as<CMD_GR_UserSeatState>().cbUserStatus == US_SIT &&
            p.as<CMD_GR_UserSeatState>().dwUserID == stack_.owner().account.userId) {
            client.sendRecord(MDM_GF_FRAME, SUB_GF_TABLE_READY, protocol::makeTableReady());
        } else if (p.is(MDM_GF_FRAME, SUB_GF_OPTION)) {
            status_ = p.as<CMD_GF_SceneStatus>().cbGameStatus;
        } else if (p.is(MDM_GF_FRAME, SUB_GF_SCENE) && status_ == GS_FREE) {
            client.send(MDM_GF_FRAME, SUB_GF_USER_READY);
        } else if (p.is(MDM_GF_GAME, SUB_S_CHIP)) {
            client.sendRecord(MDM_GF_GAME, SUB_C_CHIP, protocol::makeChip(0, 0));
        }
    }

    WallStack stack_;
    uint8_t status_ = GS_FREE;
};

// A multiset drops the order of dealing but still counts repeated tiles; zero entries are empty
// slots of the fixed array.
std::multiset<uint8_t> handOf(const CMD_S_GameStart& start) {
    std::multiset<uint8_t> hand;
    for (uint8_t tile : start.cbCardData) {
        if (tile != 0) hand.insert(tile);
    }
    return hand;
}

// The claimer is chair 0 in each use. The provider is the chair whose tile completed the meld: 1
// for a claimed discard, 0 for a kong from the player's own draw or deal.
void expectMeld(const CMD_S_OperateResult& r, uint16_t provider, uint16_t code, uint8_t tile) {
    EXPECT_EQ(r.wOperateUser, 0);
    EXPECT_EQ(r.wProvideUser, provider);
    EXPECT_EQ(r.wOperateCode, code);
    EXPECT_EQ(r.cbOperateCard, tile);
}

class ServerWallFiles : public ::testing::TestWithParam<uint16_t> {};

}  // namespace

// The hand shrinks to one that waits on 24. The kong of 09 and the discard of 32 leave 31 31 15 15
// 15 22 23 35 35 37; the peng of 31 and the discard of 37 leave 15 15 15 22 23 35 35; the kong of
// 15 leaves 22 23 35 35, where 24 completes the run beside the pair. Of the later draws, 31 goes
// to the peng and 33, 32 and 37 go straight out again.
TEST_P(ServerWallFiles, LocalMeldsTingAndSelfDrawnWin) {
    WallRound round("local-melds-ting-self-draw.txt", GetParam());
    auto start = round.nextRecord<CMD_S_GameStart>(SUB_S_GAME_START);
    EXPECT_EQ(start.wCurrentUser, 0);
    EXPECT_EQ(handOf(start), (std::multiset<uint8_t>{0x09, 0x09, 0x09, 0x09, 0x31, 0x31, 0x15, 0x15, 0x15, 0x22,
                                                     0x23, 0x35, 0x35, 0x37}));
    EXPECT_EQ(start.wActionMask & WIK_GANG, WIK_GANG);

    round.operate(0x09, WIK_GANG);  // concealed kong
    expectMeld(round.nextRecord<CMD_S_OperateResult>(SUB_S_OPERATE_RESULT), 0, WIK_GANG, 0x09);
    EXPECT_EQ(round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD).cbCardData, 0x32);
    round.play(0x32);

    round.expectDiscards({{1, 0x31}});
    auto peng = round.nextRecord<CMD_S_OperateNotify>(SUB_S_OPERATE_NOTIFY);
    EXPECT_EQ(peng.wActionMask, WIK_PENG);
    EXPECT_EQ(peng.cbActionCard, 0x31);
    EXPECT_EQ(peng.wTargetUser, 1) << "an offer on chair 1's discard";
    round.operate(0x31, WIK_PENG);
    expectMeld(round.nextRecord<CMD_S_OperateResult>(SUB_S_OPERATE_RESULT), 1, WIK_PENG, 0x31);
    round.play(0x37);

    round.expectDiscards({{1, 0x15}});
    auto kong = round.nextRecord<CMD_S_OperateNotify>(SUB_S_OPERATE_NOTIFY);
    EXPECT_EQ(kong.wActionMask, WIK_GANG | WIK_PENG);
    EXPECT_EQ(kong.cbActionCard, 0x15);
    round.operate(0x15, WIK_GANG);  // exposed kong
    expectMeld(round.nextRecord<CMD_S_OperateResult>(SUB_S_OPERATE_RESULT), 1, WIK_GANG, 0x15);
    EXPECT_EQ(round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD).cbCardData, 0x33);
    round.play(0x33);
    // All three robots' discards are read before the next SUB_S_SEND_CARD is asked for, because a
    // robot's draw comes under the same sub command and could be taken for chair 0's.
    round.expectDiscards({{1, 0x34}, {2, 0x36}, {3, 0x37}});

    auto fourth = round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD);
    EXPECT_EQ(fourth.wCurrentUser, 0);
    EXPECT_EQ(fourth.cbCardData, 0x31);
    EXPECT_EQ(fourth.wActionMask, WIK_GANG);
    round.operate(0x31, WIK_GANG);  // added kong: nobody can rob it
    expectMeld(round.nextRecord<CMD_S_OperateResult>(SUB_S_OPERATE_RESULT), 0, WIK_GANG, 0x31);
    EXPECT_EQ(round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD).cbCardData, 0x32);
    round.operate(0x32, WIK_LISTEN);
    EXPECT_EQ(round.nextRecord<CMD_S_ListenCard>(SUB_S_LISTEN_CARD).wListenUser, 0);
    round.play(0x32);
    round.expectDiscards({{1, 0x33}, {2, 0x34}, {3, 0x36}});

    auto noWin = round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD);
    EXPECT_EQ(noWin.cbCardData, 0x37);
    EXPECT_EQ(noWin.wActionMask, 0) << "nothing to do: the client plays it out by itself";
    round.play(0x37);
    round.expectDiscards({{1, 0x32}, {2, 0x33}, {3, 0x34}});
    auto winner = round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD);
    EXPECT_EQ(winner.cbCardData, 0x24);
    EXPECT_EQ(winner.wActionMask & WIK_CHI_HU, WIK_CHI_HU);
    round.operate(0x24, WIK_CHI_HU);
    auto end = round.nextRecord<CMD_S_GameEnd>(SUB_S_GAME_END);
    EXPECT_EQ(end.wHuUser, 0);
    EXPECT_EQ(end.wProvideUser, 0xFFFF);
    EXPECT_EQ(end.cbHuCard, 0x24);
    // The count stays at three because the added 31 turned the peng into a kong instead of opening
    // a fourth meld.
    ASSERT_EQ(end.cbWeaveCount[0], 3);
    for (int m = 0; m < 3; ++m) EXPECT_EQ(end.WeaveItemArray[0][m].wKindOfWeave, WIK_GANG);
    EXPECT_EQ(end.WeaveItemArray[0][0].cbPublicCard, 0) << "the concealed kong";

    std::vector<ParsedStep> steps = round.storedSteps();
    std::vector<ParsedStep> own;
    std::copy_if(steps.begin(), steps.end(), std::back_inserter(own), [](const ParsedStep& s) { return s.chair == 0; });
    // A, D and X are the concealed, exposed and added kong, S a draw, O a discard, P a peng, T the
    // ting, H the win. The dealt tiles leave no S step. The second value of H is the chair that
    // gave the tile: a self-drawn win stores the winner's own chair 0 where the wire has 0xFFFF.
    EXPECT_EQ(own, (std::vector<ParsedStep>{{0, 'A', {0x09}},
                                            {0, 'S', {0x32}},
                                            {0, 'O', {0x32}},
                                            {0, 'P', {0x31}},
                                            {0, 'O', {0x37}},
                                            {0, 'D', {0x15}},
                                            {0, 'S', {0x33}},
                                            {0, 'O', {0x33}},
                                            {0, 'S', {0x31}},
                                            {0, 'X', {0x31}},
                                            {0, 'S', {0x32}},
                                            {0, 'T', {}},
                                            {0, 'O', {0x32}},
                                            {0, 'S', {0x37}},
                                            {0, 'O', {0x37}},
                                            {0, 'S', {0x24}},
                                            {0, 'H', {0x24, 0}}}));
}

TEST_P(ServerWallFiles, AWinOnARobotsDiscard) {
    WallRound round("win-on-discard.txt", GetParam());
    round.next(SUB_S_GAME_START);
    round.play(0x37);
    round.expectDiscards({{1, 0x36}});
    auto offer = round.nextRecord<CMD_S_OperateNotify>(SUB_S_OPERATE_NOTIFY);
    EXPECT_EQ(offer.wActionMask, WIK_CHI_HU | WIK_PENG) << "the pair of 36 could peng it too";
    EXPECT_EQ(offer.wTargetUser, 1);
    round.operate(0x36, WIK_CHI_HU);
    auto end = round.nextRecord<CMD_S_GameEnd>(SUB_S_GAME_END);
    EXPECT_EQ(end.wHuUser, 0);
    EXPECT_EQ(end.wProvideUser, 1);
    EXPECT_EQ(end.cbHuCard, 0x36);
    EXPECT_GT(end.lGameScore[0], 0);
    EXPECT_LT(end.lGameScore[1], 0);
    // The dealer's first discard has no draw before it, and the peng that was also on offer leaves
    // no step.
    EXPECT_EQ(round.storedSteps(), (std::vector<ParsedStep>{{0, 'O', {0x37}},
                                                            {1, 'S', {0x36}},
                                                            {1, 'O', {0x36}},
                                                            {0, 'H', {0x36, 1}}}));
}

TEST_P(ServerWallFiles, ADrawnRoundWithoutAClaim) {
    WallRound round("drawn-round.txt", GetParam());
    round.next(SUB_S_GAME_START);
    round.discard(0x29);
    // Draws go round from chair 1, so chair 0 gets the 4th, 8th and so on up to the 80th of the 83
    // draws counted below, which makes 20 turns. Stopping at the first failure avoids a timeout in
    // each remaining turn.
    for (int own = 0; own < 20 && !HasFailure(); ++own) {
        CMD_S_SendCard draw{};
        do {
            draw = round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD);
        } while (draw.wCurrentUser != 0);  // a zeroed record when nothing came: chair 0 too
        EXPECT_EQ(draw.wActionMask, 0);
        EXPECT_GE(draw.cbCardData, 0x31) << "the local player draws only honours";
        round.discard(draw.cbCardData);
    }
    std::optional<CMD_S_GameEnd> end = round.nextRecord<CMD_S_GameEnd>(SUB_S_GAME_END);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->wHuUser, 0xFFFF);
    EXPECT_EQ(end->wProvideUser, 0xFFFF);
    for (int chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(end->dwHuKind[chair], 0);
        EXPECT_EQ(end->cbWeaveCount[chair], 0) << "nobody claimed anything";
        EXPECT_EQ(end->lGameScore[chair], 0);
    }
    std::vector<ParsedStep> steps = round.storedSteps();
    // A set of 136 tiles less the 53 dealt (14 to the dealer, 13 to each of the others) leaves 83
    // draws. Each is followed by a discard, and the dealer's opening discard makes 84.
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const ParsedStep& s) { return s.kind == 'S'; }), 83);
    EXPECT_EQ(std::count_if(steps.begin(), steps.end(), [](const ParsedStep& s) { return s.kind == 'O'; }), 84);
}

// Chair 1 makes a peng of the 25 thrown by chair 0 and later draws another 25 to add to it. That
// tile is then offered to chair 0 like a discard, and having thrown a 25 earlier does not bar
// chair 0 from winning on it.
TEST_P(ServerWallFiles, TheLocalPlayerRobsARobotsAddedKong) {
    WallRound round("rob-a-kong.txt", GetParam());
    round.next(SUB_S_GAME_START);
    round.discard(0x25);
    auto peng = round.nextRecord<CMD_S_OperateResult>(SUB_S_OPERATE_RESULT);
    EXPECT_EQ(peng.wOperateUser, 1);
    EXPECT_EQ(peng.wOperateCode, WIK_PENG);
    round.expectDiscards({{1, 0x34}, {2, 0x32}, {3, 0x33}});
    EXPECT_EQ(round.nextRecord<CMD_S_SendCard>(SUB_S_SEND_CARD).cbCardData, 0x37);
    round.discard(0x37);
    auto rob = round.nextRecord<CMD_S_OperateNotify>(SUB_S_OPERATE_NOTIFY);
    EXPECT_EQ(rob.wActionMask, WIK_CHI_HU);
    EXPECT_EQ(rob.cbActionCard, 0x25);
    EXPECT_EQ(rob.wTargetUser, 1) << "the offer is on the konger's tile";
    round.operate(0x25, WIK_CHI_HU);
    auto end = round.nextRecord<CMD_S_GameEnd>(SUB_S_GAME_END);
    EXPECT_EQ(end.wHuUser, 0);
    EXPECT_EQ(end.wProvideUser, 1);
    EXPECT_EQ(end.cbHuCard, 0x25);
    ASSERT_EQ(end.cbWeaveCount[1], 1);
    EXPECT_EQ(end.WeaveItemArray[1][0].wKindOfWeave, WIK_PENG) << "the robbed kong was never made";
    std::vector<ParsedStep> steps = round.storedSteps();
    ASSERT_GE(steps.size(), 3u);
    EXPECT_EQ(steps[steps.size() - 3], (ParsedStep{1, 'S', {0x25}}));
    EXPECT_EQ(steps[steps.size() - 2], (ParsedStep{1, 'O', {0x25}})) << "the replay plays the robbed tile out";
    EXPECT_EQ(steps.back(), (ParsedStep{0, 'H', {0x25, 1}}));
}

TEST_P(ServerWallFiles, TwoPlayersWinOnOneDiscard) {
    WallRound round("two-winners.txt", GetParam());
    round.next(SUB_S_GAME_START);
    round.play(0x37);
    round.expectDiscards({{1, 0x31}, {2, 0x36}});
    auto offer = round.nextRecord<CMD_S_OperateNotify>(SUB_S_OPERATE_NOTIFY);
    EXPECT_EQ(offer.wActionMask, WIK_CHI_HU | WIK_PENG);
    EXPECT_EQ(offer.wTargetUser, 2);
    round.operate(0x36, WIK_CHI_HU);
    auto end = round.nextRecord<CMD_S_GameEnd>(SUB_S_GAME_END);
    // Counting on from discarder 2, chair 3 comes before chair 0, so wHuUser holds 3 although both
    // won; dwHuKind and the scores show the two winners.
    EXPECT_EQ(end.wHuUser, 3) << "the winner nearest after the discarder";
    EXPECT_EQ(end.wProvideUser, 2);
    EXPECT_NE(end.dwHuKind[0], 0);
    EXPECT_NE(end.dwHuKind[3], 0);
    EXPECT_EQ(end.dwHuKind[1] | end.dwHuKind[2], 0);
    EXPECT_GT(end.lGameScore[0], 0);
    EXPECT_GT(end.lGameScore[3], 0);
    // One H step carries both wins: its chair is the first winner, followed by the tile 36, the
    // discarder 2 and the other winner 0.
    EXPECT_EQ(round.storedSteps().back(), (ParsedStep{3, 'H', {0x36, 2, 0}}));
}

// Runs each test once per city. The returned strings become part of the test names, so they must
// be unique and alphanumeric; a third city would need its own string, as everything but 0 gets the
// second one.
INSTANTIATE_TEST_SUITE_P(Cities, ServerWallFiles, ::testing::Values(uint16_t{0}, uint16_t{1}),
                         [](const ::testing::TestParamInfo<uint16_t>& info) {
                             return std::string(info.param == 0 ? "Qelaro" : "Vesho");
                         });
