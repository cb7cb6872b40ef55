// Turns that run out and players who are away: the table plays for a chair whose time is up
// (the drawn tile, the ting discard, no pao, every offer passed), plays an absent player's chair
// at once after its first time-out, and hands the chair back when the player returns.
#include <gtest/gtest.h>

#include "tests/server/GameTestSupport.h"

using namespace gametest;
using rules::ACT_CHI_HU;
using rules::ACT_LISTEN;
using rules::ACT_PENG;

namespace {

constexpr int64_t kTurnMs = 10000;
constexpr int64_t kClaimMs = 15000;

std::vector<OutCard> discardsOf(const Events& events) {
    std::vector<OutCard> out;
    for (const auto& [to, discard] : eventsOf<OutCard>(events)) {
        out.push_back(discard);
    }
    return out;
}

}  // namespace

TEST(RoundTimeout, AnOwnTurnThatRunsOutIsPlayedForTheChair) {
    struct Case {
        const char* what;
        std::string wall;
        bool declareTing;
        uint8_t discard;
    } cases[] = {
        {"the drawn tile", wallText({{0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x31, 0x32, 0x33, 0x34, 0x35}}, {}),
         false, 0x35},
        // Waiting on 0x11 or 0x14 once 0x37 goes; the drawn tile 0x22 is part of the pair.
        {"the ting discard, not the drawn tile",
         wallText({{0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x12, 0x13, 0x22, 0x37, 0x22}}, {}), true,
         0x37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedTable t(testRule(1, 0), c.wall, kClaimMs, kTurnMs);
        t.start();
        t.take();
        if (c.declareTing) {
            ASSERT_TRUE(t.table->operate(0, ACT_LISTEN, 0).ok());
        }
        ASSERT_EQ(t.table->nextDeadlineMs(), kTurnMs);
        t.clock.advanceMs(kTurnMs - 1);
        t.table->poll();
        EXPECT_TRUE(discardsOf(t.take()).empty());
        t.clock.advanceMs(1);
        t.table->poll();
        std::vector<OutCard> out = discardsOf(t.take());
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].wOutCardUser, 0);
        EXPECT_EQ(out[0].cbOutCardData, c.discard);
        EXPECT_EQ(t.table->viewFor(0).listenFinished, c.declareTing);
        EXPECT_FALSE(t.table->trustee(0)) << "a player who is there keeps the chair";
        if (t.current() == 1) {
            EXPECT_EQ(t.table->nextDeadlineMs(), 2 * kTurnMs) << "the next turn gets its whole time";
        }
    }
}

TEST(RoundTimeout, AfterAPengTheHighestTileThatIsNotWildGoes) {
    // Chair 1 pengs the dealer's 0x31 and lets its turn run out.
    std::string wall = wallText({{0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x33, 0x34, 0x35, 0x36, 0x31},
                                 {0x31, 0x31, 0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22, 0x25, 0x28, 0x29, 0x19}},
                                {});
    ScriptedTable t(testRule(1, 0), wall, kClaimMs, kTurnMs);
    t.start();
    ASSERT_TRUE(t.table->discard(0, 0x31).ok());
    ASSERT_TRUE(t.table->operate(1, ACT_PENG, 0x31).ok());
    t.take();
    t.clock.advanceMs(kTurnMs);
    t.table->poll();
    std::vector<OutCard> out = discardsOf(t.take());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wOutCardUser, 1);
    EXPECT_EQ(out[0].cbOutCardData, 0x29);
}

TEST(RoundTimeout, AnUnchosenPaoRunsOutAsNoPao) {
    ScriptedTable t(testRule(0, 0), "", kClaimMs, kTurnMs);
    t.start(false);
    for (uint16_t chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(t.table->choosePao(chair, 2, 1).ok());
    }
    t.take();
    ASSERT_EQ(t.table->nextDeadlineMs(), kTurnMs);
    t.clock.advanceMs(kTurnMs);
    t.table->poll();
    Events events = t.take();
    auto chosen = eventsOf<ChipResult>(events);
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_EQ(chosen[0].second.wChairID, 3);
    EXPECT_EQ(chosen[0].second.cbFirstPao, (std::array<uint8_t, 4>{2, 2, 2, 0}));
    EXPECT_EQ(chosen[0].second.cbSecondPao, (std::array<uint8_t, 4>{1, 1, 1, 0}));
    EXPECT_EQ(countOf<GameStart>(events), 4u) << "the deal follows";
}

TEST(RoundTimeout, AnAbsentPlayerIsPlayedForAtOnceAfterItsFirstTimeOutUntilItReturns) {
    // Vesho rules. Chair 1 holds pairs of 0x31 (the dealer's discard) and 0x32 (chair 2's).
    // Draws: 03 for chair 1, 06 for chair 2, 09 for chair 3, 12 for chair 0, 13 for chair 1.
    std::string wall = wallText({{0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x33, 0x34, 0x35, 0x36, 0x31},
                                 {0x31, 0x31, 0x32, 0x32, 0x02, 0x05, 0x08, 0x12, 0x15, 0x18, 0x22, 0x25, 0x28},
                                 {0x32, 0x03, 0x06, 0x09, 0x13, 0x16, 0x19, 0x23, 0x26, 0x29, 0x33, 0x34, 0x35},
                                 {0x01, 0x04, 0x07, 0x11, 0x14, 0x17, 0x21, 0x24, 0x27, 0x36, 0x37, 0x02, 0x05}},
                                {0x03, 0x06, 0x09, 0x12, 0x13});
    ScriptedTable t(testRule(1, 0), wall, kClaimMs, kTurnMs);
    t.start();
    t.table->setOnline(1, false);
    ASSERT_TRUE(t.table->discard(0, 0x31).ok());
    t.take();
    EXPECT_EQ(t.table->viewFor(1).offerMask, ACT_PENG);
    EXPECT_EQ(t.table->nextDeadlineMs(), kClaimMs) << "an absent player first gets the usual time";
    EXPECT_FALSE(t.table->trustee(1));

    // The offer lapses; from then on chair 1 is played for at once: it draws and discards 0x03.
    t.clock.advanceMs(kClaimMs);
    t.table->poll();
    EXPECT_TRUE(t.table->trustee(1));
    std::vector<OutCard> out = discardsOf(t.take());
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].wOutCardUser, 1);
    EXPECT_EQ(out[0].cbOutCardData, 0x03);
    ASSERT_EQ(t.current(), 2);

    // Its next offer is passed at once.
    ASSERT_TRUE(t.table->discard(2, 0x32).ok());
    t.take();
    EXPECT_EQ(t.table->nextDeadlineMs(), t.clock.nowMs());
    t.table->poll();
    t.take();
    ASSERT_EQ(t.current(), 3) << "the peng offer was passed";
    EXPECT_EQ(t.table->viewFor(1).melds.size(), 0u);

    // Back online, the player has the chair again and its whole time.
    t.table->setOnline(1, true);
    EXPECT_FALSE(t.table->trustee(1));
    t.discardDrawnAndPass();
    t.discardDrawnAndPass();
    ASSERT_EQ(t.current(), 1);
    EXPECT_EQ(t.table->viewFor(1).drawnTile, 0x13);
    EXPECT_EQ(t.table->nextDeadlineMs(), t.clock.nowMs() + kTurnMs);
    t.table->poll();
    EXPECT_TRUE(discardsOf(t.take()).empty());
}

TEST(RoundTimeout, NobodyIsPlayedForWhileEveryPlayerIsAway) {
    ScriptedTable t(testRule(1, 0), "", kClaimMs, kTurnMs);
    t.start();
    for (uint16_t chair = 0; chair < 4; ++chair) {
        t.table->setOnline(chair, false);
    }
    EXPECT_FALSE(t.table->nextDeadlineMs());
    t.clock.advanceMs(10 * kTurnMs);
    t.table->poll();
    EXPECT_TRUE(discardsOf(t.take()).empty());
    t.table->setOnline(2, true);
    EXPECT_EQ(t.table->nextDeadlineMs(), kTurnMs) << "the dealer's turn counts again once someone is back";
}

TEST(RoundTimeout, BetweenRoundsAnAbsentPlayerIsReadiedAfterTheTimeOutAndThenPlayedForAtOnce) {
    // Chair 1 wins on the dealer's first discard; chair 3 has gone by then.
    std::string wall = wallText({{0x01, 0x05, 0x09, 0x15, 0x19, 0x25, 0x29, 0x31, 0x34, 0x35, 0x02, 0x03, 0x26, 0x11},
                                 {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x08, 0x22, 0x23, 0x24, 0x12, 0x13}},
                                {});
    ScriptedTable t(testRule(1, 0), wall, kClaimMs, kTurnMs);
    t.start();
    t.table->setOnline(3, false);
    ASSERT_TRUE(t.table->discard(0, 0x11).ok());
    t.passOffers(1);
    ASSERT_TRUE(t.table->operate(1, ACT_CHI_HU, 0x11).ok());
    t.take();
    ASSERT_EQ(t.table->phase(), TablePhase::BetweenRounds);
    const int64_t ended = t.clock.nowMs();
    for (uint16_t chair = 0; chair < 3; ++chair) {
        ASSERT_TRUE(t.table->ready(chair).ok());
    }
    t.take();
    EXPECT_EQ(t.table->nextDeadlineMs(), ended + kTurnMs);
    t.clock.advanceMs(kTurnMs);
    t.table->poll();
    Events next = t.take();
    EXPECT_EQ(eventsOf<ReadyPlay>(next).at(0).second.cbReady, (std::array<uint8_t, 4>{1, 1, 1, 1}));
    ASSERT_EQ(countOf<GameStart>(next), 4u);
    EXPECT_TRUE(t.table->trustee(3));

    // Chair 1 deals; when chair 3's turn comes it is played at once.
    for (int guard = 0; guard < 3 && t.current() != 3; ++guard) {
        t.discardDrawnAndPass();
    }
    ASSERT_EQ(t.current(), 3);
    EXPECT_EQ(t.table->nextDeadlineMs(), t.clock.nowMs());
    t.table->poll();
    std::vector<OutCard> out = discardsOf(t.take());
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out[0].wOutCardUser, 3);
}
