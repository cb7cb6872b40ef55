/*
 * Plays scripted rounds on one table and checks what the actions emit, show and record. A wall
 * text fixes dealt hands and coming draws, so a test knows in advance who can claim, kong or win.
 * The usual pattern is to act through the table, drain the new events with take(), and compare
 * them with seat views, scenes, scores and the parsed replay. Drained events also stay in t.log,
 * which the whole-round checks read; a take() left out mixes older events into the next check.
 */
#include <gtest/gtest.h>

#include <functional>

#include "server/game/HandTypes.h"
#include "tests/support/TestSupport.h"
#include "tests/server/GameTestSupport.h"

using namespace gametest;
using rules::ACT_CHI_HU;
using rules::ACT_GANG;
using rules::ACT_LISTEN;
using rules::ACT_PENG;

namespace {

// Vesho rules, wins on a discard. Chair 0 discards 0x11 first: chair 1 wins on it (waits 0x11 or
// 0x14), chair 2 holds three of it (kong or peng), chair 3 nothing.
std::string claimWall() {
    // Chair 1 holds the runs 02-03-04, 05-06-07 and 22-23-24 and the pair 08 08, which leaves 12
    // 13 open at both ends. Chair 0 has a fourteenth tile because it deals, and that tile is the
    // 0x11 it gives up. The empty second list fixes no draws, so tests on this wall must not rely
    // on which tiles are drawn later.
    return wallText({{0x01, 0x05, 0x09, 0x15, 0x19, 0x25, 0x29, 0x31, 0x34, 0x35, 0x02, 0x03, 0x26, 0x11},
                     {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x08, 0x22, 0x23, 0x24, 0x12, 0x13},
                     {0x11, 0x11, 0x11, 0x15, 0x16, 0x17, 0x27, 0x28, 0x29, 0x33, 0x34, 0x36, 0x37},
                     {0x01, 0x04, 0x07, 0x14, 0x17, 0x21, 0x24, 0x27, 0x32, 0x35, 0x36, 0x37, 0x09}},
                    {});
}

// Brings each test to the same point: the discard is on the table and the offers to chairs 1 and 2
// are both unanswered. When a fatal assertion fails in SetUp, GoogleTest skips the test body, so
// no test runs from a wrong start.
class ClaimTest : public ::testing::Test {
protected:
    void SetUp() override {
        t.start();
        // Drops the events of the deal, so that the next take() holds only what the discard
        // caused.
        t.take();
        ASSERT_TRUE(t.table->discard(0, 0x11).ok());
        Events events = t.take();
        auto offers = eventsOf<OperateNotify>(events);
        ASSERT_EQ(offers.size(), 2u);
        EXPECT_EQ(offers[0].first, chairBit(1));
        EXPECT_EQ(offers[0].second.wActionMask, ACT_CHI_HU);
        EXPECT_EQ(offers[1].first, chairBit(2));
        // A chair gets one notice with all its choices in the mask: all three held tiles plus the
        // discard make a kong, two of them a peng.
        EXPECT_EQ(offers[1].second.wActionMask, ACT_GANG | ACT_PENG);
        EXPECT_EQ(offers[1].second.cbActionCard, 0x11);
        EXPECT_EQ(offers[1].second.wResumeUser, 0);
        for (const auto& offer : offers) {
            EXPECT_EQ(offer.second.wTargetUser, 0) << "an offer on another chair's discard is not on own tiles";
        }
    }

    ScriptedTable t{testRule(1, 0), claimWall()};
};

}  // namespace

// An answer is kept until no chair with a better offer is left to speak. Chair 2's kong is
// accepted but not carried out; chair 1's win then settles the claim at once and the kong is
// dropped.
TEST_F(ClaimTest, AWinOnTheDiscardOutranksAKongAnsweredFirst) {
    ASSERT_TRUE(t.table->operate(2, ACT_GANG, 0x11).ok());
    Events waiting = t.take();
    EXPECT_EQ(countOf<OperateResult>(waiting), 0u) << "the kong waits for the chair that may win";
    EXPECT_EQ(t.table->viewFor(1).task, SeatTask::AnswerClaim);

    ASSERT_TRUE(t.table->operate(1, ACT_CHI_HU, 0x11).ok());
    Events events = t.take();
    ASSERT_EQ(countOf<GameEnd>(events), 1u);
    ASSERT_TRUE(std::holds_alternative<TableUserInfo>(events.front().body)) << "table information comes first";
    EXPECT_EQ(std::get<TableUserInfo>(events.front().body).wPlayedCount, 1);
    GameEnd end = eventsOf<GameEnd>(events)[0].second;
    EXPECT_EQ(end.wHuUser, 1);
    EXPECT_EQ(end.wProvideUser, 0);
    EXPECT_EQ(end.cbHuCard, 0x11);
    EXPECT_TRUE(end.dwHuKind[1] & kHuWin);
    EXPECT_FALSE(end.dwHuKind[1] & kHuSelfDrawn);
    EXPECT_EQ(end.dwHuKind[0] | end.dwHuKind[2] | end.dwHuKind[3], 0);
    // The discarder alone pays for a win on its discard: one point goes from chair 0 to chair 1.
    // With no kongs and no pao the game score is the same.
    EXPECT_EQ(end.lHuScore, (std::array<int32_t, 4>{-1, 1, 0, 0}));
    EXPECT_EQ(end.lGameScore, (std::array<int32_t, 4>{-1, 1, 0, 0}));
    EXPECT_EQ(end.cbCardCount[1], 13) << "the winning tile is shown apart from the hand";
    EXPECT_EQ(end.cbDiscardCount[0], 0) << "the won discard leaves the river";
    EXPECT_EQ(t.table->phase(), TablePhase::BetweenRounds);

    auto finished = eventsOf<RoundFinished>(events);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].first, 0) << "records are for the host";
    ParsedReplay replay = parseReplay(finished[0].second.dealText, finished[0].second.stepText);
    // The kong that lost the claim leaves no step; only the discard and the win are recorded.
    EXPECT_EQ(replay.steps, (std::vector<ParsedStep>{{0, 'O', {0x11}}, {1, 'H', {0x11, 0}}}));
    EXPECT_TRUE(replay.hasFinal);
    EXPECT_EQ(replay.final, (std::array<int, 4>{-1, 1, 0, 0}));
    // Replay hands are the hands as dealt, so the dealer shows fourteen tiles although one was
    // discarded.
    EXPECT_EQ(replay.hands[0].size(), 14u);
    EXPECT_EQ(replay.hands[1].size(), 13u);
    EXPECT_EQ(replay.city, 1);
    EXPECT_TRUE(replay.pao.empty()) << "no pao under the Vesho rules";
}

// Code 0 passes an offer. The pass alone settles nothing, because chair 2 has its own offer open;
// only that chair's answer ends the claim.
TEST_F(ClaimTest, AKongOfTheDiscardWhenTheWinIsPassed) {
    ASSERT_TRUE(t.table->operate(1, 0, 0x11).ok());
    EXPECT_EQ(countOf<OperateResult>(t.take()), 0u) << "the kong has not been answered yet";
    ASSERT_TRUE(t.table->operate(2, ACT_GANG, 0x11).ok());
    Events events = t.take();
    auto results = eventsOf<OperateResult>(events);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].first, kAllChairs);
    EXPECT_EQ(results[0].second.wOperateUser, 2);
    EXPECT_EQ(results[0].second.wProvideUser, 0);
    EXPECT_EQ(results[0].second.wOperateCode, ACT_GANG);
    EXPECT_EQ(results[0].second.cbOperateCard, 0x11);
    auto draws = eventsOf<SendCard>(events);
    // Each chair gets its own copy of a draw, with the tile set to 0 for the others, hence four
    // events for one tile.
    ASSERT_EQ(draws.size(), 4u) << "the replacement tile";
    for (const auto& [to, send] : draws) {
        EXPECT_EQ(send.wCurrentUser, 2);
        EXPECT_EQ(send.cbCardData != 0, to == chairBit(2)) << "only the drawer sees its tile";
    }
    SeatView view = t.table->viewFor(2);
    EXPECT_EQ(view.task, SeatTask::Act);
    ASSERT_EQ(view.melds.size(), 1u);
    EXPECT_EQ(view.melds[0].wKindOfWeave, ACT_GANG);
    // 1 marks a kong laid open with another chair's discard; the concealed kong in a later test
    // has 0 here.
    EXPECT_EQ(view.melds[0].cbPublicCard, 1);
    // The hand holds counts by tile index: all three held tiles went into the kong.
    EXPECT_EQ(view.hand[rules::tiles::toIndex(0x11)], 0);
}

// The waiting rule is the same as for the kong, but here the better offer is passed afterwards,
// and that pass releases the kept answer.
TEST_F(ClaimTest, APengWaitsForTheHigherOfferThenApplies) {
    ASSERT_TRUE(t.table->operate(2, ACT_PENG, 0x11).ok());
    EXPECT_EQ(countOf<OperateResult>(t.take()), 0u);
    ASSERT_TRUE(t.table->operate(1, 0, 0).ok());
    Events events = t.take();
    auto results = eventsOf<OperateResult>(events);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second.wOperateCode, ACT_PENG);
    EXPECT_EQ(countOf<SendCard>(events), 0u) << "after a peng the claimer discards without drawing";
    // Chair 2 pengs with its third 0x11 still in hand: the added kong is offered on its own tiles.
    auto offers = eventsOf<OperateNotify>(events);
    // The peng used two of the three held tiles, so the last can be added to it. wTargetUser tells
    // such an offer from a claim: here it is the chair itself, for a claim it is the discarder.
    ASSERT_EQ(offers.size(), 1u);
    EXPECT_EQ(offers[0].first, chairBit(2));
    EXPECT_EQ(offers[0].second.wTargetUser, 2);
    EXPECT_EQ(offers[0].second.wActionMask, ACT_GANG);
    EXPECT_EQ(offers[0].second.cbActionCard, 0x11);
    SeatView view = t.table->viewFor(2);
    EXPECT_EQ(view.task, SeatTask::Act);
    EXPECT_EQ(view.drawnTile, 0);
    EXPECT_EQ(view.selfMask & (ACT_CHI_HU | ACT_GANG), ACT_GANG) << "no win on a tile that was not drawn";
    const StatusPlay play = std::get<StatusPlay>(t.table->sceneFor(2).status);
    EXPECT_EQ(play.wActionMask & ACT_GANG, ACT_GANG);
    EXPECT_EQ(play.cbActionCard, 0x11) << "a re-entering claimer sees the kong offer";
    ASSERT_TRUE(t.table->discard(2, 0x37).ok()) << "discarding passes the kong over";
}

TEST_F(ClaimTest, UnansweredOffersLapseAtTheDeadline) {
    // The manual clock starts at 0, so the deadline equals the 15000 ms allowed for a claim. At
    // 14999 nothing may happen; at exactly 15000 both offers count as passed, so the limit is
    // inclusive.
    ASSERT_EQ(t.table->nextDeadlineMs(), 15000);
    t.clock.advanceMs(14999);
    t.table->poll();
    EXPECT_TRUE(t.take().empty());
    t.clock.advanceMs(1);
    t.table->poll();
    Events events = t.take();
    auto draws = eventsOf<SendCard>(events);
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].second.wCurrentUser, 1) << "the next chair draws";
    EXPECT_EQ(countOf<OperateResult>(events), 0u);
    // Chair 1 is now on its own turn, which has no time limit here.
    EXPECT_FALSE(t.table->nextDeadlineMs());
}

TEST_F(ClaimTest, WrongAnswersToAnOfferAreRefused) {
    // Must exist before the refused calls, since the text searched for below is logged by them.
    testsupport::LogCapture log(engine::LogLevel::Warning);
    struct Case {
        uint16_t chair;
        uint16_t code;
        uint8_t tile;
        ActionError error;
    } cases[] = {
        {3, 0, 0, ActionError::NotOffered},           // nothing was offered to chair 3
        {0, 0, 0, ActionError::NotOffered},           // the discarder
        {1, ACT_PENG, 0x11, ActionError::NotOffered},  // only a win was offered
        {2, ACT_CHI_HU, 0x11, ActionError::NotOffered},
        {2, ACT_GANG, 0x12, ActionError::NotOffered},  // another tile
        {2, ACT_LISTEN, 0x11, ActionError::NotOffered},
        {7, 0, 0, ActionError::NoSuchChair},
    };
    // All cases run with both offers open, and a wrong answer does not use up a chair's offer:
    // chair 1 can still pass afterwards.
    for (const Case& c : cases) {
        EXPECT_EQ(t.table->operate(c.chair, c.code, c.tile).error, c.error) << c.chair << " " << c.code;
    }
    // While a discard is being claimed no chair is on turn, so the error is the wrong phase and
    // not the wrong turn.
    EXPECT_EQ(t.table->discard(1, 0x02).error, ActionError::WrongPhase);
    ASSERT_TRUE(t.table->operate(1, 0, 0).ok());
    // A pass is final, even though the claim is still open for chair 2.
    EXPECT_EQ(t.table->operate(1, ACT_CHI_HU, 0x11).error, ActionError::AlreadyDone);
    EXPECT_TRUE(t.take().empty()) << "refused answers produce nothing";
    EXPECT_TRUE(log.contains("refused"));
    EXPECT_EQ(t.table->viewFor(2).task, SeatTask::AnswerClaim) << "the kong offer still stands";
}

TEST(RoundFlow, TheNextRoundStartsWhenAllFourAreReady) {
    ScriptedTable t(testRule(1, 0), claimWall());
    t.start();
    ASSERT_TRUE(t.table->discard(0, 0x11).ok());
    ASSERT_TRUE(t.table->operate(1, ACT_CHI_HU, 0x11).ok());
    t.take();
    for (uint16_t chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(t.table->ready(chair).ok());
    }
    Events events = t.take();
    EXPECT_EQ(countOf<GameStart>(events), 0u);
    // One ReadyPlay follows each accepted ready and carries the flags of all four chairs, so the
    // last one shows who is still missing.
    auto ready = eventsOf<ReadyPlay>(events);
    ASSERT_EQ(ready.size(), 3u);
    EXPECT_EQ(ready.back().second.cbReady, (std::array<uint8_t, 4>{1, 1, 1, 0}));
    // Until the fourth chair is ready, a chair that comes back is still shown the ended round.
    EXPECT_EQ(t.table->sceneFor(3).cbGameStatus, kStatusEnd);
    ASSERT_TRUE(t.table->ready(3).ok());
    auto starts = eventsOf<GameStart>(t.take());
    ASSERT_EQ(starts.size(), 4u);
    EXPECT_EQ(starts[0].second.wBankerUser, 1) << "the winner deals the next round";
    EXPECT_EQ(t.table->phase(), TablePhase::Playing);
}

TEST(RoundFlow, TingIsDeclaredFinishedByAReadyDiscardThenLocksTheHand) {
    // Qelaro rules with wins on a discard: chair 0 is dealt a hand that is ready after giving up
    // 0x37 (waiting on 0x11 or 0x14); its second draw is 0x14.
    std::string wall = wallText({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x12, 0x13, 0x22, 0x22, 0x37},
                                 {0x15, 0x16, 0x18, 0x23, 0x25, 0x27, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36, 0x19},
                                 {0x15, 0x17, 0x19, 0x21, 0x24, 0x26, 0x28, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36},
                                 {0x16, 0x18, 0x21, 0x23, 0x25, 0x27, 0x29, 0x31, 0x32, 0x33, 0x34, 0x35, 0x36}},
                                {0x17, 0x27, 0x29, 0x26, 0x24, 0x28, 0x17, 0x14});
    // The dealer discards first, so the draws go to chairs 1, 2, 3 and then 0: 0x17, 0x27, 0x29
    // and 0x26 for chair 0, then 0x24, 0x28, 0x17 and 0x14 for chair 0. This order holds only
    // while nobody claims a discard.
    ScriptedTable t(testRule(0, 0), wall);
    t.start();
    Events start = t.take();
    // These rules put a pao stage before the deal. start() has already made the choices, and the
    // scores below depend on them.
    ASSERT_EQ(countOf<ChipBegin>(start), 1u);
    auto deal = eventsOf<GameStart>(start);
    ASSERT_EQ(deal.size(), 4u);
    EXPECT_EQ(deal[0].second.cbSendCardData, 0x37);
    EXPECT_EQ(deal[1].second.cbSendCardData, 0) << "the dealer's extra tile is for the dealer only";

    SeatView view = t.table->viewFor(0);
    // Without 0x37 the hand is three runs from 0x01 to 0x09, the pair of 0x22 and the open 0x12
    // 0x13, so a single tile is missing.
    EXPECT_TRUE(view.selfMask & ACT_LISTEN);
    EXPECT_EQ(t.table->operate(1, ACT_LISTEN, 0).error, ActionError::NotYourTurn);
    // A ting takes two steps: this call only announces it, and the discard that keeps the hand
    // ready completes it. Between the two it can still be cancelled, as the next test shows.
    ASSERT_TRUE(t.table->operate(0, ACT_LISTEN, 0).ok());
    auto listen = eventsOf<ListenCard>(t.take());
    ASSERT_EQ(listen.size(), 1u);
    EXPECT_EQ(listen[0].first, kAllChairs);
    EXPECT_EQ(listen[0].second.wListenUser, 0);
    EXPECT_EQ(t.table->operate(0, ACT_LISTEN, 0).error, ActionError::AlreadyDone);
    EXPECT_EQ(t.table->viewFor(0).tingDiscards, (std::vector<uint8_t>{0x37}));
    EXPECT_EQ(t.table->discard(0, 0x01).error, ActionError::NotAllowed) << "must keep the hand ready";

    Scene scene = t.table->sceneFor(0);
    ASSERT_EQ(scene.cbGameStatus, kStatusPlay);
    const StatusPlay& play = std::get<StatusPlay>(scene.status);
    EXPECT_EQ(play.cbListenStatus[0], 1);
    EXPECT_EQ(play.cbListenFinish[0], 0);
    EXPECT_EQ(play.cbSendCardData, 0x37);
    // The dealer's fourteenth tile is given apart in cbSendCardData, so the count stays 13.
    EXPECT_EQ(play.cbCardCount[0], 13);
    EXPECT_EQ(play.cbFirstPao, (std::array<uint8_t, 4>{0, 1, 2, 0}));

    // This completes the ting: from here on cancelling is refused and only the drawn tile may be
    // discarded.
    ASSERT_TRUE(t.table->discard(0, 0x37).ok());
    // One turn each for chairs 1, 2 and 3, which brings chair 0 to its next draw.
    for (int i = 0; i < 3; ++i) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.current(), 0);
    EXPECT_EQ(t.table->viewFor(0).drawnTile, 0x26);
    EXPECT_EQ(t.table->discard(0, 0x01).error, ActionError::NotAllowed) << "a ready hand discards its draw";
    EXPECT_EQ(t.table->cancelTing(0).error, ActionError::WrongPhase) << "a finished ting stays";
    ASSERT_TRUE(t.table->discard(0, 0x26).ok());
    for (int i = 0; i < 3; ++i) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.current(), 0);
    // Clears the events of the turns just played, so that what is read below comes from the win.
    t.take();
    EXPECT_TRUE(t.table->viewFor(0).selfMask & ACT_CHI_HU);
    ASSERT_TRUE(t.table->operate(0, ACT_CHI_HU, 0x14).ok());
    Events events = t.take();
    GameEnd end = eventsOf<GameEnd>(events).at(0).second;
    EXPECT_EQ(end.wHuUser, 0);
    EXPECT_EQ(end.wProvideUser, kNoChair) << "self-drawn";
    EXPECT_TRUE(end.dwHuKind[0] & kHuSelfDrawn);
    // A self-drawn win is paid by all three others, one point each, unlike a win on a discard,
    // where only the discarder pays.
    EXPECT_EQ(end.lHuScore, (std::array<int32_t, 4>{3, -1, -1, -1}));
    // First pao values 0, 1, 2, 0: each payer moves its own value plus the winner's.
    EXPECT_EQ(end.lFirstPaoScore, (std::array<int32_t, 4>{3, -1, -2, 0}));
    EXPECT_EQ(end.lSecondPaoScore, (std::array<int32_t, 4>{0, 0, 0, 0}));
    // The parts add up by chair: 3 + 3 = 6, -1 - 1 = -2, -1 - 2 = -3 and -1 + 0 = -1. No kong was
    // made, so nothing else enters.
    EXPECT_EQ(end.lGameScore, (std::array<int32_t, 4>{6, -2, -3, -1}));
    EXPECT_EQ(end.cbFirstPao, (std::array<uint8_t, 4>{0, 1, 2, 0}));

    RoundFinished record = eventsOf<RoundFinished>(events).at(0).second;
    ParsedReplay replay = parseReplay(record.dealText, record.stepText);
    // The dealer's 0x37 has no 'S' step because it belongs to the deal. Each later discard follows
    // a draw of the same tile, and the last draw is followed by the win.
    std::vector<ParsedStep> expected{{0, 'T', {}},         {0, 'O', {0x37}}, {1, 'S', {0x17}}, {1, 'O', {0x17}},
                                     {2, 'S', {0x27}},     {2, 'O', {0x27}}, {3, 'S', {0x29}}, {3, 'O', {0x29}},
                                     {0, 'S', {0x26}},     {0, 'O', {0x26}}, {1, 'S', {0x24}}, {1, 'O', {0x24}},
                                     {2, 'S', {0x28}},     {2, 'O', {0x28}}, {3, 'S', {0x17}}, {3, 'O', {0x17}},
                                     {0, 'S', {0x14}},     {0, 'H', {0x14, 0}}};
    EXPECT_EQ(replay.steps, expected);
    EXPECT_EQ(replay.steps, stepsFromEvents(t.log));
    EXPECT_EQ(replay.pao.at(2), (std::pair<int, int>{2, 0}));
    EXPECT_EQ(replay.final, (std::array<int, 4>{6, -2, -3, -1}));
}

TEST(RoundFlow, ACancelledTingFreesTheDiscard) {
    // Only chair 0's hand is written out, since no other chair acts in this test.
    std::string wall = wallText({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x12, 0x13, 0x22, 0x22, 0x37}}, {});
    ScriptedTable t(testRule(1, 0), wall);
    t.start();
    ASSERT_TRUE(t.table->operate(0, ACT_LISTEN, 0).ok());
    // 0x01 is refused here and accepted at the end with the same hand, so the cancelled ting alone
    // makes the difference.
    EXPECT_EQ(t.table->discard(0, 0x01).error, ActionError::NotAllowed);
    ASSERT_TRUE(t.table->cancelTing(0).ok());
    EXPECT_EQ(t.table->cancelTing(0).error, ActionError::WrongPhase);
    EXPECT_FALSE(t.table->viewFor(0).listening);
    ASSERT_TRUE(t.table->discard(0, 0x01).ok());
}

TEST(RoundFlow, KongsOfAllThreeKindsAndTheirScoresInADrawnRound) {
    // Vesho rules. Chair 0 holds four 0x05 (a concealed kong at the deal), gives up 0x21, which
    // chair 1 pengs; chair 1 later draws the last 0x21 and adds it to the peng.
    std::string wall = wallText({{0x05, 0x05, 0x05, 0x05, 0x12, 0x15, 0x18, 0x26, 0x29, 0x32, 0x34, 0x36, 0x01, 0x21},
                                 {0x21, 0x21, 0x02, 0x09, 0x13, 0x16, 0x19, 0x23, 0x27, 0x31, 0x33, 0x35, 0x37},
                                 {0x03, 0x06, 0x11, 0x14, 0x17, 0x22, 0x25, 0x28, 0x31, 0x33, 0x35, 0x37, 0x08},
                                 {0x04, 0x07, 0x11, 0x14, 0x17, 0x22, 0x25, 0x28, 0x32, 0x34, 0x36, 0x01, 0x09}},
                                {0x24, 0x19, 0x27, 0x13, 0x21, 0x23});
    // The first listed draw, 0x24, replaces chair 0's kong tile. After the peng chair 1 discards
    // without drawing, so 0x19, 0x27 and 0x13 go to chairs 2, 3 and 0. Chair 1 then draws 0x21,
    // and 0x23 is the replacement for its added kong.
    ScriptedTable t(testRule(1, 0), wall);
    t.start();
    Events start = t.take();
    // The dealer learns of the concealed kong from the deal itself, through its own copy of
    // GameStart.
    EXPECT_EQ(eventsOf<GameStart>(start).at(0).second.wActionMask, ACT_GANG);
    EXPECT_EQ(t.table->operate(0, ACT_GANG, 0x12).error, ActionError::NotOffered);
    ASSERT_TRUE(t.table->operate(0, ACT_GANG, 0x05).ok());
    Events kong = t.take();
    auto result = eventsOf<OperateResult>(kong).at(0).second;
    EXPECT_EQ(result.wOperateUser, 0);
    // A concealed kong names its owner as the provider, because no other chair gave a tile.
    EXPECT_EQ(result.wProvideUser, 0);
    EXPECT_EQ(t.table->viewFor(0).drawnTile, 0x24);
    EXPECT_EQ(t.table->viewFor(0).melds.at(0).cbPublicCard, 0) << "a concealed kong";

    ASSERT_TRUE(t.table->discard(0, 0x21).ok());
    ASSERT_EQ(t.table->viewFor(1).offerMask, ACT_PENG);
    ASSERT_TRUE(t.table->operate(1, ACT_PENG, 0x21).ok());
    ASSERT_TRUE(t.table->discard(1, 0x02).ok());
    // An open offer would hold up the next draw, so whatever the discard gave rise to is passed
    // before the turns go on.
    t.passOffers();
    for (int i = 0; i < 3; ++i) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.current(), 1);
    EXPECT_TRUE(t.table->viewFor(1).selfMask & ACT_GANG);
    ASSERT_TRUE(t.table->operate(1, ACT_GANG, 0x21).ok());
    SeatView view = t.table->viewFor(1);
    ASSERT_EQ(view.melds.size(), 1u);
    EXPECT_EQ(view.melds[0].wKindOfWeave, ACT_GANG);
    EXPECT_EQ(view.melds[0].wProvideUser, 0) << "an added kong keeps the peng's provider";
    EXPECT_EQ(view.drawnTile, 0x23);

    // Nobody takes anything more: every draw is discarded until the wall is empty.
    for (int guard = 0; guard < 200 && t.table->phase() == TablePhase::Playing; ++guard) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.table->phase(), TablePhase::BetweenRounds);
    auto ends = eventsOf<GameEnd>(t.log);
    ASSERT_EQ(ends.size(), 1u);
    const GameEnd& end = ends[0].second;
    EXPECT_EQ(end.wHuUser, kNoChair);
    // Each kind of kong has its own row. The concealed one takes 2 from each other chair, 3 x 2 =
    // 6; the added one takes 1 from each, 3 x 1 = 3, and not only from the chair that gave the
    // peng its tile. These scores stand although nobody won the round.
    EXPECT_EQ(end.lGangScore1, (std::array<int32_t, 4>{6, -2, -2, -2}));
    EXPECT_EQ(end.lGangScore2, (std::array<int32_t, 4>{-1, 3, -1, -1}));
    EXPECT_EQ(end.lGangScore3, (std::array<int32_t, 4>{0, 0, 0, 0}));
    // Chair 0 gets 6 - 1 = 5, chair 1 gets -2 + 3 = 1, and the two others get -2 - 1 = -3 each.
    EXPECT_EQ(end.lGameScore, (std::array<int32_t, 4>{5, 1, -3, -3}));
    EXPECT_EQ(end.WeaveItemArray[0][0].cbWeaveExtra[0], 0) << "shown face down on the result";
    EXPECT_NE(end.WeaveItemArray[1][0].cbWeaveExtra[0], 0);
    RoundFinished record = eventsOf<RoundFinished>(t.log).at(0).second;
    EXPECT_EQ(record.roundStats[0].lConcealedKongs, 1);
    // An added kong counts as an exposed one in the round's statistics.
    EXPECT_EQ(record.roundStats[1].lExposedKongs, 1);
    ParsedReplay replay = parseReplay(record.dealText, record.stepText);
    EXPECT_EQ(replay.steps, stepsFromEvents(t.log));
    ASSERT_GE(replay.steps.size(), 3u);
    // The letters tell the melds apart: 'A' is the concealed kong, first because no draw or
    // discard came before it, 'X' the added kong and 'P' the peng.
    EXPECT_EQ(replay.steps[0], (ParsedStep{0, 'A', {0x05}}));
    EXPECT_NE(std::find(replay.steps.begin(), replay.steps.end(), ParsedStep{1, 'X', {0x21}}), replay.steps.end());
    EXPECT_NE(std::find(replay.steps.begin(), replay.steps.end(), ParsedStep{1, 'P', {0x21}}), replay.steps.end());
}

TEST(RoundFlow, AnEmptyWallEndsTheRoundDrawn) {
    // Qelaro rules, self-draw with the wild tile (0x36 names it). Every hand holds thirteen single
    // tiles that no draw can complete, so the wall runs out.
    const std::vector<uint8_t> singles{0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x31, 0x32, 0x33, 0x34};
    std::vector<uint8_t> dealer = singles;
    dealer.push_back(0x35);
    // All four hands hold the same thirteen tiles. Those such as 0x01, 0x04 and 0x07 stand three
    // apart, so they make neither a pair nor the start of a run. The dealer's extra 0x35 goes out
    // with its first discard.
    ScriptedTable t(testRule(0, 1), wallText({dealer, singles, singles, singles}, {0x36}));
    t.start();
    Events start = t.take();
    EXPECT_EQ(eventsOf<GameStart>(start).at(0).second.cbMagicCard, 0x36);
    EXPECT_EQ(t.table->operate(0, ACT_LISTEN, 0).error, ActionError::NotAllowed)
        << "no ting under the Qelaro rules with self-draw";
    // The pao choices were made in start() and the tiles are dealt, so that stage is over.
    EXPECT_EQ(t.table->choosePao(0, 0, 0).error, ActionError::WrongPhase);
    ASSERT_TRUE(t.table->discard(0, 0x35).ok());
    t.passOffers();
    for (int guard = 0; guard < 200 && t.table->phase() == TablePhase::Playing; ++guard) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.table->phase(), TablePhase::BetweenRounds);
    size_t draws = 0;
    // A draw appears once for each chair, but only the drawer's copy shows the tile, so counting
    // the non-zero copies counts each draw once.
    for (const auto& [to, send] : eventsOf<SendCard>(t.log)) {
        draws += send.cbCardData != 0 ? 1 : 0;
    }
    // 4 x 13 + 1 = 53 tiles are dealt and one more names the wild tile; all the rest are drawn
    // before the round ends.
    EXPECT_EQ(draws, kWallSize - 53 - 1);
    GameEnd end = eventsOf<GameEnd>(t.log).at(0).second;
    EXPECT_EQ(end.wHuUser, kNoChair);
    EXPECT_EQ(end.wProvideUser, kNoChair);
    EXPECT_EQ(end.dwHuKind, (std::array<int32_t, 4>{}));
    EXPECT_EQ(end.lGameScore, (std::array<int32_t, 4>{}));
    EXPECT_EQ(end.cbMagicCard, 0x36);
    EXPECT_EQ(end.cbSecondPao, (std::array<uint8_t, 4>{0, 0, 0, 0}));
    RoundFinished record = eventsOf<RoundFinished>(t.log).at(0).second;
    ParsedReplay replay = parseReplay(record.dealText, record.stepText);
    EXPECT_EQ(replay.magic, 0x36u);
    EXPECT_EQ(replay.gameType, 1);
    EXPECT_EQ(replay.pao.size(), 4u);
    EXPECT_EQ(replay.steps, stepsFromEvents(t.log));
    // The tile drawn last is still discarded before the round ends.
    EXPECT_EQ(replay.steps.back().kind, 'O');
    EXPECT_TRUE(replay.hasFinal);
    EXPECT_EQ(replay.final, (std::array<int, 4>{}));
}

TEST(RoundFlow, ActionsBeforeTheFirstRoundAreRefusedWhereTheyMakeNoSense) {
    // start() is not called, so the chairs can be seated one by one and the states before the
    // first deal can be reached.
    ScriptedTable t(testRule(1, 0), claimWall());
    EXPECT_EQ(t.table->ready(0).error, ActionError::NoSuchChair) << "nobody sits yet";
    ASSERT_TRUE(t.table->sit(0, SeatInfo{101, "a"}).ok());
    ASSERT_TRUE(t.table->sit(1, SeatInfo{102, "b"}).ok());
    EXPECT_EQ(t.table->sit(1, SeatInfo{105, "c"}).error, ActionError::AlreadyDone);
    EXPECT_EQ(t.table->sit(4, SeatInfo{105, "c"}).error, ActionError::NoSuchChair);
    EXPECT_EQ(t.table->discard(0, 0x01).error, ActionError::WrongPhase);
    EXPECT_EQ(t.table->choosePao(0, 1, 1).error, ActionError::WrongPhase);
    EXPECT_EQ(t.table->requestDismiss(0).error, ActionError::WrongPhase) << "nothing to dismiss yet";
    EXPECT_EQ(t.table->dissolve(1).error, ActionError::NotAllowed) << "not the owner";
    // Chair 1 is made ready first, so that its leaving has a flag to clear.
    ASSERT_TRUE(t.table->ready(1).ok());
    ASSERT_TRUE(t.table->leave(1).ok());
    EXPECT_EQ(t.table->leave(1).error, ActionError::NoSuchChair);
    auto ready = eventsOf<ReadyPlay>(t.take());
    ASSERT_FALSE(ready.empty());
    EXPECT_EQ(ready.back().second.cbReady, (std::array<uint8_t, 4>{})) << "a chair that left is not ready";
    // Chair 0 is the owner's seat. Chair 1 has left by now, so the closing message goes to chair 0
    // alone.
    ASSERT_TRUE(t.table->dissolve(0).ok());
    Events closing = t.take();
    auto message = eventsOf<TableMessage>(closing);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].first, chairBit(0));
    EXPECT_EQ(message[0].second.wMessageType, kMessageCloseTable);
    EXPECT_EQ(countOf<TableClosed>(closing), 1u);
    EXPECT_EQ(countOf<MatchBegun>(t.log), 0u) << "no room card is due";
    EXPECT_EQ(t.table->phase(), TablePhase::Closed);
    EXPECT_EQ(t.table->ready(0).error, ActionError::WrongPhase);
}

TEST(RoundFlow, IllegalActionsAreRefusedAndChangeNothing) {
    ScriptedTable t(testRule(1, 0), claimWall());
    testsupport::LogCapture log(engine::LogLevel::Warning);
    t.start();
    t.take();
    // Taken before the refused calls and compared with fresh copies at the end.
    const Scene before = t.table->sceneFor(0);
    const std::array<SeatView, 4> views{t.table->viewFor(0), t.table->viewFor(1), t.table->viewFor(2),
                                        t.table->viewFor(3)};
    // Each case keeps its call in a function that runs only in the loop below, after the
    // snapshots. The calls capture t by reference and run one after another on the same table, so
    // a case that changed the state would disturb those that follow.
    struct Case {
        const char* what;
        std::function<ActionResult()> act;
        ActionError error;
    } cases[] = {
        {"discard out of turn", [&] { return t.table->discard(1, 0x02); }, ActionError::NotYourTurn},
        {"discard a tile not held", [&] { return t.table->discard(0, 0x37); }, ActionError::TileNotInHand},
        {"discard no tile", [&] { return t.table->discard(0, 0x00); }, ActionError::TileNotInHand},
        {"discard a non-tile", [&] { return t.table->discard(0, 0x0A); }, ActionError::TileNotInHand},
        {"peng on own turn", [&] { return t.table->operate(0, ACT_PENG, 0x01); }, ActionError::BadValue},
        {"win without a winning hand", [&] { return t.table->operate(0, ACT_CHI_HU, 0x11); }, ActionError::NotAllowed},
        {"kong of a single tile", [&] { return t.table->operate(0, ACT_GANG, 0x01); }, ActionError::NotOffered},
        {"operate out of turn", [&] { return t.table->operate(2, ACT_GANG, 0x11); }, ActionError::NotYourTurn},
        {"chair out of range", [&] { return t.table->discard(9, 0x01); }, ActionError::NoSuchChair},
        {"pao after the deal", [&] { return t.table->choosePao(0, 1, 1); }, ActionError::WrongPhase},
        {"ready while playing", [&] { return t.table->ready(2); }, ActionError::WrongPhase},
        {"vote without a vote", [&] { return t.table->voteDismiss(2, true); }, ActionError::WrongPhase},
        {"cancel a ting never declared", [&] { return t.table->cancelTing(0); }, ActionError::WrongPhase},
        {"leave during the match", [&] { return t.table->leave(3); }, ActionError::WrongPhase},
        {"dissolve during the match", [&] { return t.table->dissolve(0); }, ActionError::WrongPhase},
        {"sit during the match", [&] { return t.table->sit(1, SeatInfo{9, "x"}); }, ActionError::WrongPhase},
        {"voice clip name too long", [&] { return t.table->voiceChat(1, std::string(120, 'v')); }, ActionError::BadValue},
        {"voice clip name empty", [&] { return t.table->voiceChat(1, ""); }, ActionError::BadValue},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.act().error, c.error) << c.what;
    }
    EXPECT_TRUE(t.take().empty()) << "refused actions produce no events";
    const Scene after = t.table->sceneFor(0);
    const StatusPlay& a = std::get<StatusPlay>(before.status);
    const StatusPlay& b = std::get<StatusPlay>(after.status);
    // Equal wall and discard counts show that no tile was drawn or played. The views extend the
    // check to the other chairs' tiles, which chair 0's scene does not reveal.
    EXPECT_EQ(a.cbCardData, b.cbCardData);
    EXPECT_EQ(a.cbCardCount, b.cbCardCount);
    EXPECT_EQ(a.wCurrentUser, b.wCurrentUser);
    EXPECT_EQ(a.cbLeftCardCount, b.cbLeftCardCount);
    EXPECT_EQ(a.cbDiscardCount, b.cbDiscardCount);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        EXPECT_EQ(views[chair].hand, t.table->viewFor(chair).hand);
        EXPECT_EQ(views[chair].task, t.table->viewFor(chair).task);
    }
    // Each refusal must also leave at least one line in the log.
    EXPECT_GE(log.count("refused"), std::size(cases));
}

TEST(RoundFlow, ChatReachesTheRightSeats) {
    ScriptedTable t(testRule(1, 0), claimWall());
    t.start();
    t.take();
    ASSERT_TRUE(t.table->quickChat(2, 7).ok());
    ASSERT_TRUE(t.table->voiceChat(1, "clip-0001").ok());
    Events events = t.take();
    auto quick = eventsOf<UserQuYu>(events);
    ASSERT_EQ(quick.size(), 1u);
    // Quick chat goes back to its sender as well, while the voice clip below leaves its sender
    // out.
    EXPECT_EQ(quick[0].first, kAllChairs);
    EXPECT_EQ(quick[0].second.wChairID, 2);
    EXPECT_EQ(quick[0].second.cbQuYuIndex, 7);
    auto voice = eventsOf<VoiceChat>(events);
    ASSERT_EQ(voice.size(), 1u);
    EXPECT_EQ(voice[0].first, kAllChairs & ~chairBit(1)) << "the speaker does not hear itself";
    EXPECT_EQ(voice[0].second.szVoiceFile, "clip-0001");
}

TEST(RoundFlow, ReenteringMidRoundShowsOnlyOwnTiles) {
    ScriptedTable t(testRule(1, 0), claimWall());
    t.start();
    // This discard opens the claims, and chair 2 comes back while they are unanswered.
    ASSERT_TRUE(t.table->discard(0, 0x11).ok());
    Scene scene = t.table->sceneFor(2);
    ASSERT_EQ(scene.cbGameStatus, kStatusPlay);
    const StatusPlay& play = std::get<StatusPlay>(scene.status);
    EXPECT_EQ(play.wOutCardUser, 0);
    EXPECT_EQ(play.cbOutCardData, 0x11);
    EXPECT_EQ(play.wActionMask, ACT_GANG | ACT_PENG) << "the offer still waiting for this chair";
    EXPECT_EQ(play.cbActionCard, 0x11);
    // No chair is on turn while a discard is being claimed.
    EXPECT_EQ(play.wCurrentUser, kNoChair);
    EXPECT_EQ(play.cbDiscardCount[0], 0) << "the discard on show is not in the river yet";
    // Counts are given for all chairs, tiles for the viewer only. The dealer is back at 13 after
    // its discard.
    EXPECT_EQ(play.cbCardCount, (std::array<uint8_t, 4>{13, 13, 13, 13}));
    EXPECT_EQ(play.cbCardData[0], (std::array<uint8_t, 14>{})) << "other hands stay hidden";
    EXPECT_EQ(play.cbCardData[2][0], 0x11);
    // The 53 dealt tiles are 4 x 13 plus the dealer's extra one; under this rule no further tile
    // is set aside for a wild one.
    EXPECT_EQ(play.cbLeftCardCount, kWallSize - 53);
}

TEST(RoundFlow, PaoChoicesAreCheckedShownAndThenDealt) {
    ScriptedTable t(testRule(0, 1), "");
    // The chairs are seated and made ready by hand, because start() would also make the pao
    // choices that are tested here.
    for (uint16_t chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(t.table->sit(chair, SeatInfo{101u + chair, "p"}).ok());
    }
    EXPECT_EQ(t.table->sceneFor(0).cbGameStatus, kStatusFree);
    for (uint16_t chair = 0; chair < 4; ++chair) {
        ASSERT_TRUE(t.table->ready(chair).ok());
    }
    Events begun = t.take();
    ASSERT_EQ(countOf<MatchBegun>(begun), 1u);
    auto chip = eventsOf<ChipBegin>(begun);
    ASSERT_EQ(chip.size(), 1u);
    EXPECT_EQ(chip[0].second.wBankerUser, 0);
    EXPECT_EQ(t.table->viewFor(2).task, SeatTask::ChoosePao);

    // The order matters: chair 1's two bad values come first and do not use up its choice, so 2
    // and 1 is still accepted; another try after that is refused.
    struct Case {
        uint16_t chair;
        uint8_t first, second;
        ActionError error;
    } cases[] = {
        {1, 3, 0, ActionError::BadValue},
        {1, 0, 2, ActionError::BadValue},  // the kong row of the self-draw mode offers 0 or 1
        {1, 2, 1, ActionError::None},
        {1, 0, 0, ActionError::AlreadyDone},
        {3, 1, 0, ActionError::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(t.table->choosePao(c.chair, c.first, c.second).error, c.error) << c.chair << " " << int(c.first);
    }
    auto results = eventsOf<ChipResult>(t.take());
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].second.wChairID, 3);
    // Chairs 0 and 2 show 0, which is also a value a chair may choose; cbPaoChosen in the scene
    // below tells the two apart.
    EXPECT_EQ(results[1].second.cbFirstPao, (std::array<uint8_t, 4>{0, 2, 0, 1}));
    EXPECT_EQ(results[1].second.cbSecondPao, (std::array<uint8_t, 4>{0, 1, 0, 0}));

    Scene scene = t.table->sceneFor(0);
    ASSERT_EQ(scene.cbGameStatus, kStatusChip);
    StatusChip status = std::get<StatusChip>(scene.status);
    EXPECT_EQ(status.cbPaoChosen, (std::array<uint8_t, 4>{0, 1, 0, 1}));
    EXPECT_EQ(status.cbFirstPao[1], 2);

    ASSERT_TRUE(t.table->choosePao(0, 1, 1).ok());
    EXPECT_EQ(countOf<GameStart>(t.take()), 0u) << "one chair still chooses";
    // 0 and 0 is a full choice, and being the last one it starts the deal.
    ASSERT_TRUE(t.table->choosePao(2, 0, 0).ok());
    EXPECT_EQ(countOf<GameStart>(t.take()), 4u);
    EXPECT_EQ(t.table->sceneFor(0).cbGameStatus, kStatusPlay);
}
