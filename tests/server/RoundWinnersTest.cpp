// Claims that end a round with more than one winner or before a kong completes: several chairs
// winning on one discard, and a chair robbing the kong another adds to its peng (right after that
// peng, which is also where a claimer is offered a kong of its own tiles).
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "server/game/HandTypes.h"
#include "tests/server/GameTestSupport.h"

using namespace gametest;
using rules::ACT_CHI_HU;
using rules::ACT_GANG;
using rules::ACT_PENG;

namespace {

// Vesho rules, wins on a discard. The dealer (chair 0) discards 0x05: chair 1 (03 04) and chair 2
// (06 07) both win on it, chair 3 holds a pair of it.
std::string twoWinnersWall() {
    // Chair 1 waits on 0x02 or 0x05 with 03 04, and chair 2 on 0x05 or 0x08 with 06 07. The other
    // tiles of both hands are already three sets and a pair, so the one discard completes both.
    // Chair 3's pair of 0x05 adds a competing peng offer.
    return wallText({{0x01, 0x09, 0x11, 0x12, 0x19, 0x21, 0x22, 0x29, 0x31, 0x34, 0x35, 0x36, 0x37, 0x05},
                     {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x21, 0x22, 0x23, 0x33, 0x33, 0x03, 0x04},
                     {0x06, 0x07, 0x14, 0x15, 0x16, 0x24, 0x25, 0x26, 0x32, 0x32, 0x32, 0x36, 0x36},
                     {0x05, 0x05, 0x08, 0x09, 0x17, 0x18, 0x27, 0x28, 0x34, 0x34, 0x35, 0x35, 0x37}},
                    {});
}

// One reply to an offer, played in list order. A code of 0 passes, as chair 1 does in the third
// case.
struct Answer {
    uint16_t chair;
    uint16_t code;
};

}  // namespace

// Runs the same deal through different answer orders, so the result must depend on who claimed and
// not on who answered first. A round with two winners still ends in a single GameEnd, which names
// one of them in wHuUser and marks both in dwHuKind.
TEST(RoundWinners, EveryChairThatClaimsTheWinOnOneDiscardWins) {
    struct Case {
        const char* what;
        std::vector<Answer> answers;
        bool timeUp;  // the claim window runs out after the answers
        std::set<uint16_t> winners;
        uint16_t huUser;
        // Points by chair, adding up to zero. The discarder pays 1 to each winner, so two winners
        // cost chair 0 two points: {-2, 1, 1, 0}.
        std::array<int32_t, 4> hu;
    } cases[] = {
        {"both win; the peng answered first waits", {{3, ACT_PENG}, {1, ACT_CHI_HU}, {2, ACT_CHI_HU}}, false,
         {1, 2}, 1, {-2, 1, 1, 0}},
        {"the far winner answers first", {{2, ACT_CHI_HU}, {1, ACT_CHI_HU}}, false, {1, 2}, 1, {-2, 1, 1, 0}},
        {"the near one passes", {{1, 0}, {2, ACT_CHI_HU}}, false, {2}, 2, {-1, 0, 1, 0}},
        {"a silent chair lapses", {{1, ACT_CHI_HU}}, true, {1}, 1, {-1, 1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTable t(testRule(1, 0), twoWinnersWall());
        t.start();
        // Drops the events of the deal, so the offers counted below come from the discard alone.
        t.take();
        ASSERT_TRUE(t.table->discard(0, 0x05).ok());
        auto offers = eventsOf<OperateNotify>(t.take());
        ASSERT_EQ(offers.size(), 3u);
        EXPECT_EQ(offers[0].second.wActionMask, ACT_CHI_HU);
        EXPECT_EQ(offers[1].second.wActionMask, ACT_CHI_HU);
        EXPECT_EQ(offers[2].second.wActionMask, ACT_PENG);
        // The round must stay open until the last listed answer. Taking the events in each pass
        // also empties the batch, so what is read after the loop was caused by the last answer or
        // by the time-out.
        for (size_t i = 0; i < c.answers.size(); ++i) {
            ASSERT_EQ(countOf<GameEnd>(t.take()), 0u) << "decided before answer " << i;
            ASSERT_TRUE(t.table->operate(c.answers[i].chair, c.answers[i].code, 0x05).ok());
        }
        // Here chair 1 has claimed while chairs 2 and 3 stay silent. The clock moves the full
        // 15000 ms first, and poll then closes the window with chair 1 as sole winner.
        if (c.timeUp) {
            EXPECT_EQ(countOf<GameEnd>(t.take()), 0u) << "the other winner may still claim";
            t.clock.advanceMs(15000);
            t.table->poll();
        }
        Events events = t.take();
        EXPECT_EQ(countOf<OperateResult>(events), 0u) << "a win outranks the peng";
        auto ends = eventsOf<GameEnd>(events);
        ASSERT_EQ(ends.size(), 1u);
        const GameEnd& end = ends[0].second;
        EXPECT_EQ(end.wHuUser, c.huUser) << "the winner nearest after the discarder";
        EXPECT_EQ(end.wProvideUser, 0);
        EXPECT_EQ(end.cbHuCard, 0x05);
        for (uint16_t chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(end.dwHuKind[chair] != 0, c.winners.count(chair) == 1) << "chair " << chair;
            if (c.winners.count(chair)) {
                EXPECT_EQ(end.cbCardCount[chair], 13) << "the winning tile is shown apart";
            }
        }
        // No kong was made, so the win score is also the whole game score.
        EXPECT_EQ(end.lHuScore, c.hu);
        EXPECT_EQ(end.lGameScore, c.hu);
        EXPECT_EQ(end.cbDiscardCount[0], 0) << "the won discard leaves the river";

        RoundFinished record = eventsOf<RoundFinished>(events).at(0).second;
        // The statistics credit both winners, not just the one named in wHuUser.
        for (uint16_t chair = 0; chair < 4; ++chair) {
            EXPECT_EQ(record.roundStats[chair].lDiscardWins, c.winners.count(chair) ? 1 : 0);
        }
        ParsedReplay replay = parseReplay(record.dealText, record.stepText);
        // The winning step holds the tile and the chair that provided it, then a second winner if
        // there is one. Two winners give chair 1 an 'H' step with {0x05, 0, 2}; when chair 1
        // passes, chair 2 gets {0x05, 0}.
        std::vector<unsigned> win{0x05, 0};
        if (c.winners.size() == 2) {
            win.push_back(2);  // the further winner
        }
        EXPECT_EQ(replay.steps.back(), (ParsedStep{c.huUser, 'H', win}));
        EXPECT_EQ(replay.steps, stepsFromEvents(t.log));
    }
}

namespace {

// Chair 0 discards 0x27 first. Chair 1 holds three of it: it pengs, then adds the fourth from its
// hand as a kong at once. Chair 2 waits on 0x24 or 0x27; in the drawn wall chair 1's
// replacement tile is 0x09.
std::string robWall() {
    // All four 0x27 are placed: one with the dealer and three with chair 1. The peng uses two of
    // those three and leaves one in hand to add.
    return wallText({{0x01, 0x04, 0x07, 0x09, 0x14, 0x17, 0x19, 0x21, 0x29, 0x31, 0x32, 0x35, 0x37, 0x27},
                     {0x27, 0x27, 0x27, 0x02, 0x05, 0x08, 0x15, 0x18, 0x22, 0x28, 0x34, 0x36, 0x37},
                     {0x01, 0x02, 0x03, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x33, 0x33, 0x25, 0x26},
                     {0x03, 0x06, 0x08, 0x11, 0x16, 0x18, 0x23, 0x23, 0x31, 0x32, 0x34, 0x35, 0x36}},
                    {0x09});
}

// Shares the opening moves of the kong tests, which differ in what happens once chair 1 asks for
// the kong.
class RobbedKong : public ::testing::Test {
protected:
    // Plays up to chair 1's added kong; returns the events of the kong request.
    Events addKong(ScriptedTable& t, bool chair2WinsOnDiscards) {
        t.start();
        t.take();
        EXPECT_TRUE(t.table->discard(0, 0x27).ok());
        auto offers = eventsOf<OperateNotify>(t.take());
        EXPECT_EQ(offers.size(), chair2WinsOnDiscards ? 2u : 1u);
        if (chair2WinsOnDiscards) {
            // A win outranks a peng, so chair 2 has to answer first for chair 1's peng to take
            // effect at once.
            EXPECT_TRUE(t.table->operate(2, 0, 0x27).ok());  // passes the win on the discard
        }
        EXPECT_TRUE(t.table->operate(1, ACT_PENG, 0x27).ok());
        Events peng = t.take();
        auto kongOffer = eventsOf<OperateNotify>(peng);
        EXPECT_EQ(kongOffer.size(), 1u) << "the claimer's own kong, right after the peng";
        // ASSERT macros need a function returning void, and this one returns events. The check
        // therefore does not stop the helper, and this guard keeps the indexing below off an empty
        // list.
        if (!kongOffer.empty()) {
            EXPECT_EQ(kongOffer[0].first, chairBit(1));
            EXPECT_EQ(kongOffer[0].second.wTargetUser, 1) << "on its own tiles";
            EXPECT_EQ(kongOffer[0].second.wActionMask, ACT_GANG);
            EXPECT_EQ(kongOffer[0].second.cbActionCard, 0x27);
        }
        EXPECT_TRUE(t.table->operate(1, ACT_GANG, 0x27).ok());
        return t.take();
    }
};

}  // namespace

TEST_F(RobbedKong, AChairThatWinsOnTheAddedTileRobsTheKongBeforeItCompletes) {
    ScriptedTable t(testRule(1, 0), robWall());
    Events kong = addKong(t, true);
    EXPECT_EQ(countOf<OperateResult>(kong), 0u) << "the kong waits for the robbing chair";
    EXPECT_EQ(countOf<SendCard>(kong), 0u);
    auto rob = eventsOf<OperateNotify>(kong);
    ASSERT_EQ(rob.size(), 1u);
    EXPECT_EQ(rob[0].first, chairBit(2));
    EXPECT_EQ(rob[0].second.wActionMask, ACT_CHI_HU);
    EXPECT_EQ(rob[0].second.cbActionCard, 0x27);
    EXPECT_EQ(rob[0].second.wTargetUser, 1) << "the offer is on the konger's tile";
    const StatusPlay play = std::get<StatusPlay>(t.table->sceneFor(2).status);
    EXPECT_EQ(play.wOutCardUser, 1) << "a re-entering robber sees the tile on show";
    EXPECT_EQ(play.cbOutCardData, 0x27);
    EXPECT_EQ(play.wActionMask, ACT_CHI_HU);
    // The tile is on show as chair 1's but has not entered its river, since the claim on it is
    // still open.
    EXPECT_EQ(play.cbDiscardCount[1], 0);
    EXPECT_EQ(t.table->operate(3, ACT_CHI_HU, 0x27).error, ActionError::NotOffered);

    ASSERT_TRUE(t.table->operate(2, ACT_CHI_HU, 0x27).ok());
    Events events = t.take();
    EXPECT_EQ(countOf<OperateResult>(events), 0u) << "a robbed kong is never made";
    GameEnd end = eventsOf<GameEnd>(events).at(0).second;
    EXPECT_EQ(end.wHuUser, 2);
    EXPECT_EQ(end.wProvideUser, 1);
    EXPECT_EQ(end.cbHuCard, 0x27);
    EXPECT_FALSE(end.dwHuKind[2] & kHuSelfDrawn);
    // The konger pays for the robbed tile just as a discarder would: chair 1 loses 1, and the
    // dealer, whose 0x27 was passed, pays nothing.
    EXPECT_EQ(end.lHuScore, (std::array<int32_t, 4>{0, -1, 1, 0}));
    EXPECT_EQ(end.lGangScore2, (std::array<int32_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(end.lGameScore, (std::array<int32_t, 4>{0, -1, 1, 0}));
    ASSERT_EQ(end.cbWeaveCount[1], 1);
    EXPECT_EQ(end.WeaveItemArray[1][0].wKindOfWeave, ACT_PENG) << "the peng stays a peng";
    // Thirteen tiles less two for the peng leave eleven, and the robbed tile makes it ten.
    EXPECT_EQ(end.cbCardCount[1], 10) << "the robbed tile left the konger's hand";
    RoundFinished record = eventsOf<RoundFinished>(events).at(0).second;
    EXPECT_EQ(record.roundStats[1].lExposedKongs, 0);
    ParsedReplay replay = parseReplay(record.dealText, record.stepText);
    // The replay has no kong step. The robbed tile is recorded as a discard by chair 1, and the
    // win then names chair 1 as provider.
    EXPECT_EQ(replay.steps, (std::vector<ParsedStep>{{0, 'O', {0x27}},
                                                     {1, 'P', {0x27}},
                                                     {1, 'O', {0x27}},
                                                     {2, 'H', {0x27, 1}}}));
    EXPECT_EQ(replay.steps, stepsFromEvents(t.log));
}

TEST_F(RobbedKong, TheKongCompletesWhenTheRobberPassesOrLapses) {
    for (bool lapse : {false, true}) {
        SCOPED_TRACE(lapse ? "lapses" : "passes");
        ScriptedTable t(testRule(1, 0), robWall());
        addKong(t, true);
        if (lapse) {
            // The clock has not moved since the start, so the robbing window ends at 15000
            // exactly.
            ASSERT_EQ(t.table->nextDeadlineMs(), 15000);
            t.clock.advanceMs(15000);
            t.table->poll();
        } else {
            ASSERT_TRUE(t.table->operate(2, 0, 0x27).ok());
        }
        Events events = t.take();
        auto results = eventsOf<OperateResult>(events);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].second.wOperateUser, 1);
        EXPECT_EQ(results[0].second.wProvideUser, 1);
        EXPECT_EQ(results[0].second.wOperateCode, ACT_GANG);
        SeatView view = t.table->viewFor(1);
        EXPECT_EQ(view.task, SeatTask::Act);
        EXPECT_EQ(view.drawnTile, 0x09) << "the replacement tile";
        // The added tile turns the existing peng into a kong, so there is still one meld and not
        // two.
        ASSERT_EQ(view.melds.size(), 1u);
        EXPECT_EQ(view.melds[0].wKindOfWeave, ACT_GANG);
    }
}

TEST_F(RobbedKong, NoRobbingWhereOnlySelfDrawnWinsCount) {
    // The same hands under the self-draw rules (the first tile after the deal, 0x09, names the
    // wild tile): chair 2's wait does not matter, the kong completes at once.
    std::string wall = robWall() + " 0x33";
    // The wild tile uses up 0x09, the first tile after the deal, so the appended 0x33 becomes the
    // replacement. In the other kong tests 0x09 itself is drawn.
    ScriptedTable t(testRule(1, 1), wall);
    // Passing false makes the helper expect one offer on the discard, chair 1's, and skip chair
    // 2's pass.
    Events kong = addKong(t, false);
    EXPECT_EQ(countOf<OperateNotify>(kong), 0u);
    auto results = eventsOf<OperateResult>(kong);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].second.wOperateCode, ACT_GANG);
    EXPECT_EQ(t.table->viewFor(1).drawnTile, 0x33) << "the replacement tile";
}
