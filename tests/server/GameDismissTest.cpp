/*
 * Drives one table through votes to dismiss a running match, on a clock that the tests move by
 * hand. Each step calls the table for a chair and then takes the events it produced, which empties
 * the queue, so every check sees only what came since the last take. Deadlines act only when
 * `poll` is called after the clock has moved. The tests cover a refusal, full agreement, a
 * countdown that runs out, and the closing of the table once the match is over.
 */
#include <gtest/gtest.h>

#include "tests/server/GameTestSupport.h"

using namespace gametest;

namespace {

TableRule vesho() {
    TableRule r;
    r.wGameCity = 1;
    r.wPlayCount = 4;
    return r;
}

std::string anyWall() { return ""; }

class DismissTest : public ::testing::Test {
protected:
    // The events of the deal are dropped here, so the first `take` in a test holds only what the
    // vote caused.
    void SetUp() override {
        t.start();
        t.take();
    }

    // One batch may hold several vote states and the last one is current. With none, the check
    // fails and a default is returned, because `back()` on an empty list is undefined.
    DismissInfo lastInfo(const Events& events) {
        auto infos = eventsOf<DismissInfo>(events);
        EXPECT_FALSE(infos.empty());
        return infos.empty() ? DismissInfo{} : infos.back().second;
    }

    ScriptedTable t{vesho(), anyWall()};
};

}  // namespace

TEST_F(DismissTest, OneRefusalEndsTheVoteAndTheRoundGoesOn) {
    ASSERT_TRUE(t.table->requestDismiss(2).ok());
    DismissInfo opened = lastInfo(t.take());
    EXPECT_EQ(opened.cbDismissing, 1);
    // The vote runs for 60 seconds from the request.
    EXPECT_EQ(opened.dwLeftSeconds, 60u);
    EXPECT_EQ(opened.cbVoteStatus, (std::array<uint8_t, 4>{kVoteWaiting, kVoteWaiting, kVoteApplied, kVoteWaiting}));
    EXPECT_EQ(opened.dwUserID, (std::array<uint32_t, 4>{101, 102, 103, 104}));
    EXPECT_EQ(opened.szNickName[3], "玩家3");
    // While a vote is open, a request from another chair does not start a second one and does not
    // count as a vote.
    EXPECT_EQ(t.table->requestDismiss(1).error, ActionError::AlreadyDone);
    EXPECT_EQ(t.table->voteDismiss(2, true).error, ActionError::AlreadyDone) << "the applicant has agreed";
    EXPECT_EQ(t.table->viewFor(1).task, SeatTask::Vote);

    // Leaves 49.5 of the 60 seconds, and the 50 expected below shows that part seconds are rounded
    // up.
    t.clock.advanceMs(10500);
    ASSERT_TRUE(t.table->voteDismiss(0, true).ok());
    DismissInfo agreed = lastInfo(t.take());
    EXPECT_EQ(agreed.dwLeftSeconds, 50u);
    EXPECT_EQ(agreed.cbVoteStatus[0], kVoteAgreed);
    // A vote is final: chair 0 cannot turn its yes into a no.
    EXPECT_EQ(t.table->voteDismiss(0, false).error, ActionError::AlreadyDone);

    ASSERT_TRUE(t.table->voteDismiss(1, false).ok());
    Events events = t.take();
    DismissInfo refused = lastInfo(events);
    EXPECT_EQ(refused.cbDismissing, 1) << "the clients show the refusal before closing the vote";
    EXPECT_EQ(refused.cbVoteStatus, (std::array<uint8_t, 4>{kVoteAgreed, kVoteRefused, kVoteApplied, kVoteWaiting}));
    EXPECT_EQ(countOf<GameEnd>(events), 0u);
    EXPECT_FALSE(t.table->voteOpen());
    // Chair 3 had not voted yet, so the error is about the closed vote and not `AlreadyDone`.
    EXPECT_EQ(t.table->voteDismiss(3, true).error, ActionError::WrongPhase);
    EXPECT_EQ(t.table->phase(), TablePhase::Playing);
    EXPECT_EQ(t.current(), 0) << "the dealer still holds the turn";
    EXPECT_TRUE(t.table->requestDismiss(3).ok()) << "a new vote may follow";
}

TEST_F(DismissTest, AllAgreeingEndsTheMatchWithAnUnscoredRound) {
    // Chair 3 goes offline before the request so that the opening state has to show it. Its return
    // must send a new state by itself, with the chair waiting again.
    t.table->setOnline(3, false);
    ASSERT_TRUE(t.table->requestDismiss(0).ok());
    DismissInfo opened = lastInfo(t.take());
    EXPECT_EQ(opened.cbVoteStatus[3], kVoteOffline);
    t.table->setOnline(3, true);
    EXPECT_EQ(lastInfo(t.take()).cbVoteStatus[3], kVoteWaiting);
    // Starts at 1 because chair 0 made the request, which already counts as its agreement.
    for (uint16_t chair = 1; chair < 4; ++chair) {
        ASSERT_TRUE(t.table->voteDismiss(chair, true).ok());
    }
    Events events = t.take();
    DismissInfo closed = lastInfo(events);
    EXPECT_EQ(closed.cbDismissing, 0);
    auto infos = eventsOf<TableUserInfo>(events);
    ASSERT_EQ(infos.size(), 1u);
    EXPECT_EQ(infos[0].second.cbMatchOver, 1);
    // The round was broken off, so it does not count as played.
    EXPECT_EQ(infos[0].second.wPlayedCount, 0);
    auto ends = eventsOf<GameEnd>(events);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].second.wHuUser, kNoChair);
    EXPECT_EQ(ends[0].second.lGameScore, (std::array<int32_t, 4>{}));
    // Chair 0 is the dealer and holds the turn, so it has 13 tiles plus the one drawn.
    EXPECT_EQ(ends[0].second.cbCardCount[0], 14) << "the hands as they stood";
    auto finished = eventsOf<MatchFinished>(events);
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].second.dismissed);
    EXPECT_EQ(countOf<RoundFinished>(events), 0u) << "the interrupted round is not recorded";
    EXPECT_EQ(t.table->phase(), TablePhase::MatchOver);
    EXPECT_EQ(t.table->discard(0, 0x11).error, ActionError::WrongPhase);

    // The table closes once the players had time to see the result.
    ASSERT_EQ(t.table->nextDeadlineMs(), t.clock.nowMs() + 30000);
    // Moving the clock changes nothing by itself; the table notices the deadline in `poll`.
    t.clock.advanceMs(30000);
    t.table->poll();
    Events closing = t.take();
    auto message = eventsOf<TableMessage>(closing);
    ASSERT_EQ(message.size(), 1u);
    EXPECT_EQ(message[0].second.wMessageType, kMessageCloseTable);
    EXPECT_EQ(message[0].first, kAllChairs);
    EXPECT_EQ(countOf<TableClosed>(closing), 1u);
    EXPECT_EQ(t.table->phase(), TablePhase::Closed);
}

TEST_F(DismissTest, SilentChairsAgreeWhenTheCountdownRunsOut) {
    ASSERT_TRUE(t.table->requestDismiss(1).ok());
    ASSERT_TRUE(t.table->voteDismiss(2, true).ok());
    t.take();
    ASSERT_EQ(t.table->nextDeadlineMs(), 60000);
    // One millisecond short of the deadline nothing may happen, not even an event. The single
    // millisecond added later ends the vote.
    t.clock.advanceMs(59999);
    t.table->poll();
    EXPECT_TRUE(t.take().empty());
    EXPECT_EQ(t.table->phase(), TablePhase::Playing);
    t.clock.advanceMs(1);
    t.table->poll();
    Events events = t.take();
    DismissInfo closed = lastInfo(events);
    EXPECT_EQ(closed.cbDismissing, 0);
    // Chairs 0 and 3 never voted and now stand as agreed, while the applicant in chair 1 keeps its
    // own mark.
    EXPECT_EQ(closed.cbVoteStatus, (std::array<uint8_t, 4>{kVoteAgreed, kVoteApplied, kVoteAgreed, kVoteAgreed}));
    EXPECT_EQ(countOf<MatchFinished>(events), 1u);
    EXPECT_EQ(t.table->phase(), TablePhase::MatchOver);
}

TEST_F(DismissTest, AllSeatsLeavingAfterTheMatchClosesTheTable) {
    ASSERT_TRUE(t.table->requestDismiss(0).ok());
    for (uint16_t chair = 1; chair < 4; ++chair) {
        ASSERT_TRUE(t.table->voteDismiss(chair, true).ok());
    }
    t.take();
    // Three seats leave first and the table must stay open; only the fourth leaving closes it,
    // with no need to wait for the deadline.
    for (uint16_t chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(t.table->leave(chair).ok());
    }
    EXPECT_EQ(countOf<TableClosed>(t.take()), 0u);
    ASSERT_TRUE(t.table->leave(3).ok());
    EXPECT_EQ(countOf<TableClosed>(t.take()), 1u);
    EXPECT_EQ(t.table->phase(), TablePhase::Closed);
}
