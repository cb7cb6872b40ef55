// Tile encoding, counts, configuration and view seats.
#include <gtest/gtest.h>

#include "rules/GameLogic.h"
#include "tests/rules/HandNotation.h"

namespace {

using rules::CGameLogic;

// A value holds the suit in its high four bits and the rank in its low four; the index counts nine
// tiles per suit. So 0x19 is suit 1, rank 9, and 1 * 9 + 9 - 1 = 17. The cases cover both ends of
// each suit, plus 0x34 and 0x35 inside the honours.
TEST(TileEncoding, IndexAndValueOfKnownTiles) {
    struct Case { uint8_t value; uint8_t index; };
    const Case cases[] = {{0x01, 0},  {0x09, 8},  {0x11, 9},  {0x19, 17}, {0x21, 18},
                          {0x29, 26}, {0x31, 27}, {0x34, 30}, {0x35, 31}, {0x37, 33}};
    for (const auto& c : cases) {
        // Without the cast a failure would print the uint8_t as a character instead of a number.
        EXPECT_EQ(CGameLogic::SwitchToCardIndex(c.value), c.index) << int(c.value);
        EXPECT_EQ(CGameLogic::SwitchToCardData(c.index), c.value) << int(c.index);
        EXPECT_TRUE(CGameLogic::IsValidCard(c.value)) << int(c.value);
    }
}

TEST(TileEncoding, ValidTilesAreExactlyTheThirtyFourKinds) {
    int valid = 0;
    // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would not end.
    for (int v = 0; v < 256; ++v) {
        const auto value = static_cast<uint8_t>(v);
        const int suit = v >> 4;
        const int rank = v & 0x0F;
        // Three suits of nine ranks and seven honours: 27 + 7 = 34, the total checked after the
        // loop.
        const bool expected = (suit <= 2 && rank >= 1 && rank <= 9) || (suit == 3 && rank >= 1 && rank <= 7);
        EXPECT_EQ(CGameLogic::IsValidCard(value), expected) << v;
        if (expected) {
            ++valid;
            EXPECT_EQ(CGameLogic::SwitchToCardData(CGameLogic::SwitchToCardIndex(value)), value);
        }
    }
    EXPECT_EQ(valid, 34);
}

TEST(CardCounts, CountAndRemove) {
    auto counts = rulestest::countsOf("112a5z");
    EXPECT_EQ(CGameLogic::GetCardCount(counts), 4);
    EXPECT_TRUE(CGameLogic::RemoveCard(counts, 0x01));
    EXPECT_EQ(counts[0], 1);
    EXPECT_TRUE(CGameLogic::RemoveCard(counts, 0x01));
    // Both copies are gone by now. The refusal must leave the count at 0, since one more decrement
    // would wrap it to 255.
    EXPECT_FALSE(CGameLogic::RemoveCard(counts, 0x01));
    EXPECT_EQ(counts[0], 0);
    // Values whose index falls outside the array are refused, not written past its end.
    EXPECT_FALSE(CGameLogic::RemoveCard(counts, 0xFF));
    EXPECT_FALSE(CGameLogic::RemoveCard(counts, 0x00));
    // One 0x02 and one 0x35 remain, which shows that none of the refused removals took a tile.
    EXPECT_EQ(CGameLogic::GetCardCount(counts), 2);

    rules::CardIndexArray full{};
    // Two entries alone add up to 400, which would wrap to 144 in eight bits.
    full.fill(200);
    EXPECT_EQ(CGameLogic::GetCardCount(full), 255) << "a huge total must not wrap to a small one";
}

TEST(Configuration, MagicIndexOnceSetStays) {
    struct Case { std::vector<uint8_t> calls; uint8_t expected; };
    const Case cases[] = {
        {{}, rules::NO_MAGIC_INDEX},
        {{4}, 4},
        {{4, 42}, 4},            // 42 never clears it
        {{4, 4}, 4},
        {{4, 31}, 31},           // a different tile replaces it
        {{42}, rules::NO_MAGIC_INDEX},
        {{34}, rules::NO_MAGIC_INDEX},  // not a tile index
        {{7, 200}, 7},
    };
    for (const auto& c : cases) {
        // A new instance per case keeps a magic index set by one case from reaching the next.
        CGameLogic logic;
        for (uint8_t call : c.calls) logic.SetMagicIndex(call);
        EXPECT_EQ(logic.GetMagicIndex(), c.expected) << c.calls.size();
    }
}

TEST(Configuration, DaJiangMoKeptOnlyUnderVesho) {
    CGameLogic qelaro;
    // The third argument is 1 for both cities, yet it reads back as 0 here and as 1 under Vesho.
    qelaro.SetGameCity(rules::CITY_QELARO, 1, 1);
    EXPECT_EQ(qelaro.GetQueMen(), 1);
    EXPECT_EQ(qelaro.GetDaJiangMo(), 0);
    CGameLogic vesho;
    vesho.SetGameCity(rules::CITY_VESHO, 0, 1);
    EXPECT_EQ(vesho.GetGameCity(), rules::CITY_VESHO);
    EXPECT_EQ(vesho.GetDaJiangMo(), 1);
}

TEST(Configuration, CreatedInstanceIsOwnedByTheCaller) {
    CGameLogic* logic = CGameLogic::createWithNoAutoRelease();
    EXPECT_EQ(logic->getReferenceCount(), 1u);
    // The pair must bring the count back to 1, which leaves the last release to give up the
    // caller's own reference. The pointer is not used after that.
    logic->retain();
    logic->release();
    EXPECT_EQ(logic->getReferenceCount(), 1u);
    logic->release();
}

TEST(ViewSeats, RelativeToTheLocalChair) {
    struct Case { uint16_t chair; uint16_t local; int rule; uint16_t view; };
    // The expected view is (chair - local + 1) modulo the number of players, so the local chair is
    // view 1. Chair 0 seen from chair 2 among four gives 0 - 2 + 1 = -1, which wraps to 3.
    const Case cases[] = {
        {2, 2, 4, 1}, {3, 2, 4, 2}, {0, 2, 4, 3}, {1, 2, 4, 0},
        {0, 0, 3, 1}, {1, 0, 3, 2}, {2, 0, 3, 0},
        {0, 0, 0, 1}, {3, 0, 0, 0},  // any rule other than 3 means four players
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGameLogic::SwitchViewChairID(c.chair, c.rule, c.local), c.view)
            << c.chair << " from " << c.local;
        // This function takes the local chair before the rule, the one above takes it after. Both
        // are integers, so swapped arguments would still compile.
        EXPECT_EQ(CGameLogic::SwitchRepViewChairID(c.chair, c.local, c.rule), c.view);
    }
}

}  // namespace
