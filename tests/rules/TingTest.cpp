// Ready-hand tests and the prompt computations built on them.
#include <gtest/gtest.h>

#include "rules/TableSetup.h"
#include "rules/TingPrompt.h"
#include "tests/rules/HandNotation.h"

namespace {

using namespace rules;
using rulestest::countsOf;

// The list comes out in ascending index order, so tests can compare it with a sorted list of tile
// values.
std::vector<uint8_t> flaggedTiles(const tagTingCardResult& result) {
    std::vector<uint8_t> tiles;
    for (uint8_t i = 0; i < MAX_INDEX; ++i) {
        if (result.bCardFlag[i]) tiles.push_back(CGameLogic::SwitchToCardData(i));
    }
    return tiles;
}

// Fills the two count arrays with 9, a value the calls under test do not write, so that a test can
// tell entries that were set from entries left alone.
tagTingCardResult dirtyResult() {
    tagTingCardResult result;
    for (int i = 0; i < MAX_INDEX; ++i) result.nCardLeft[i] = result.nReserved[i] = 9;
    return result;
}

// The first hand waits on several tiles, the second has neither a pair nor two tiles that fit
// together.
TEST(ReadyHand, WaitingHandIsReady) {
    CGameLogic logic;
    EXPECT_EQ(logic.AnalyseTingCard3(countsOf("1112345678999a"), nullptr, 0), ACT_LISTEN);
    EXPECT_EQ(logic.AnalyseTingCard3(countsOf("147a258b369c1234z"), nullptr, 0), 0);
    // Six pairs and a single wait as seven pairs.
    EXPECT_EQ(logic.AnalyseTingCard3(countsOf("1122a3344b5566c7z"), nullptr, 0), ACT_LISTEN);
    // The same six pairs are not ready here, since seven pairs are no win under Vesho.
    CGameLogic vesho;
    vesho.SetGameCity(CITY_VESHO, 0, 0);
    EXPECT_EQ(vesho.AnalyseTingCard3(countsOf("1122a3344b5566c7z"), nullptr, 0), 0);
}

// The other tiles fit nothing, so the hand is ready just because a fourth wild wins whatever the
// rest.
TEST(ReadyHand, ThreeWildsAreReadyForTheFourth) {
    CGameLogic logic;
    logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(0x05));
    EXPECT_EQ(logic.AnalyseTingCard3(countsOf("555a19b19c12345z"), nullptr, 0), ACT_LISTEN);
}

// Here a flag marks a tile to throw, not a tile to wait for. Throwing 9c leaves 1z as a single
// wait and throwing 1z leaves 9c, hence 0x29 and 0x31.
TEST(ReadyHand, DiscardsThatLeaveTheHandReady) {
    CGameLogic logic;
    tagTingCardResult result = dirtyResult();
    EXPECT_EQ(logic.AnalyseTingCardEx(countsOf("123a456a789a555b9c1z"), nullptr, 0, result), ACT_LISTEN);
    EXPECT_EQ(flaggedTiles(result), (std::vector<uint8_t>{0x29, 0x31}));
    // Only flagged entries have their counts reset to 0; the others must still hold the 9 from
    // dirtyResult.
    for (int i = 0; i < MAX_INDEX; ++i) {
        const int expected = result.bCardFlag[i] ? 0 : 9;
        EXPECT_EQ(result.nCardLeft[i], expected) << i;
        EXPECT_EQ(result.nReserved[i], expected) << i;
    }
    tagTingCardResult none;
    EXPECT_EQ(logic.AnalyseTingCardEx(countsOf("147a258b369c12345z"), nullptr, 0, none), 0);
    EXPECT_TRUE(flaggedTiles(none).empty());
}

// Here the flags mark winning tiles. With 111 and 999 at the ends of a full run, each tile of the
// suit completes the hand.
TEST(ReadyHand, WinningTilesOfAWaitingHand) {
    CGameLogic logic;
    tagTingCardResult result = dirtyResult();
    logic.AnalyseTingCard2(countsOf("1112345678999a"), nullptr, 0, result);
    EXPECT_EQ(flaggedTiles(result), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Unlike the discard search above, this call clears the counts of all 34 tile kinds, flagged
    // or not, and leaves the entries past them alone.
    for (int i = 0; i < MAX_INDEX; ++i) EXPECT_EQ(result.nCardLeft[i], i < MAX_CARD_KIND ? 0 : 9) << i;
}

// Seven tiles and two melds make a waiting hand, the kong counting as three tiles. Beside 567b,
// the 2344a reads as 23 + 44, which waits on 1 and 4, or as 234 + 4, which waits on 4.
TEST(ReadyHand, WithLaidDownMelds) {
    CGameLogic logic;
    const auto melds = rulestest::meldsOf("P:31 G:15");
    tagTingCardResult result;
    logic.AnalyseTingCard2(countsOf("2344a567b"), melds.data(), 2, result);
    EXPECT_EQ(flaggedTiles(result), (std::vector<uint8_t>{0x01, 0x04}));
}

// The result stops at zero when more than four copies have been seen, so it can be shown as it is.
TEST(TingPromptList, RemainingCopies) {
    const std::pair<int, int32_t> cases[] = {{0, 4}, {1, 3}, {3, 1}, {4, 0}, {5, 0}, {12, 0}};
    for (const auto& [seen, left] : cases) EXPECT_EQ(RemainingCopies(seen), left) << seen;
}

// After 9c is thrown, 3333444a is left beside two chows. A 2 gives 234 333 44 and a 5 gives 345
// 333 44. A 3 would give 333 444 33 with a fifth copy, and it stays in the list with 0 left
// instead of being dropped.
TEST(TingPromptList, WaitOnATileAllFourOfWhichAreHeld) {
    CGameLogic logic;
    const auto hand = countsOf("3333444a234678b9c");
    tagTingCardResult result;
    TingCardPrompt(logic, hand, nullptr, 0, 0x29, result);
    const auto list = BuildTingPromptList(result, [&](uint8_t index) { return RemainingCopies(hand[index]); });
    ASSERT_EQ(list.size(), 3u);
    const std::pair<uint8_t, int32_t> expected[] = {{0x02, 4}, {0x03, 0}, {0x05, 4}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(list[i].cbCardData, expected[i].first) << i;
        EXPECT_EQ(list[i].nCardLeft, expected[i].second) << i;
        EXPECT_EQ(list[i].nReserved, 0);
    }
}

TEST(TingPromptList, DiscardThatLeavesNothingOrIsNotHeld) {
    CGameLogic logic;
    const auto hand = countsOf("3333444a234678b9c");
    tagTingCardResult result;
    TingCardPrompt(logic, hand, nullptr, 0, 0x33, result);  // not held: the 14 tiles as they are
    EXPECT_TRUE(flaggedTiles(result).empty());
    // Throwing 2b breaks the 234b chow while 9c is still single, so one tile cannot finish the
    // hand.
    TingCardPrompt(logic, hand, nullptr, 0, 0x12, result);
    EXPECT_TRUE(flaggedTiles(result).empty());
    TingCardPrompt(logic, hand, nullptr, 0, 0x03, result);  // then the single 0x29 waits
    EXPECT_EQ(flaggedTiles(result), (std::vector<uint8_t>{0x29}));
}

// The single 1z pairs with one wild, and the other two wilds make a triplet of whatever is drawn.
// The discard of 0 means that the 13 tiles are taken as they are.
TEST(TingPromptList, AHandThatWinsOnEveryTileListsAllThirtyFour) {
    CGameLogic logic;
    logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(0x05));
    tagTingCardResult result;
    TingCardPrompt(logic, countsOf("555a123b456b789c1z"), nullptr, 0, 0, result);
    const auto list = BuildTingPromptList(result, [](uint8_t) { return 4; });
    ASSERT_EQ(list.size(), 34u);
    for (uint8_t i = 0; i < MAX_CARD_KIND; ++i) EXPECT_EQ(list[i].cbCardData, CGameLogic::SwitchToCardData(i));
}

// The callback returns the index it is given, so nCardLeft shows that it was asked about the right
// tile.
TEST(TingPromptList, CutToTheLowestTenUnlessEveryTileWins) {
    struct Case { int flagged; size_t listed; };
    const Case cases[] = {{0, 0}, {1, 1}, {9, 9}, {10, 10}, {11, 10}, {33, 10}, {34, 34}};
    for (const auto& c : cases) {
        tagTingCardResult result;
        // Flag from the top down so that the cut must keep the lowest ones.
        for (int i = 0; i < c.flagged; ++i) result.bCardFlag[MAX_CARD_KIND - 1 - i] = true;
        const auto list = BuildTingPromptList(result, [](uint8_t index) { return int32_t(index); });
        ASSERT_EQ(list.size(), c.listed) << c.flagged;
        for (size_t k = 0; k < list.size(); ++k) {
            // With 11 flagged the flags cover indices 23-33, and the list must hold 23-32: the
            // highest one is cut.
            const auto index = static_cast<uint8_t>(MAX_CARD_KIND - c.flagged + k);
            EXPECT_EQ(list[k].cbCardData, CGameLogic::SwitchToCardData(index));
            EXPECT_EQ(list[k].nCardLeft, index);
        }
    }
}

// The magic tile is passed as a tile value and read back as an index: 0x05 becomes 4, 0x37 becomes
// 27 + 6 = 33, and 0 means no wild tile.
TEST(TableSetup, RulesAndMagicFromTheTable) {
    struct Case { uint16_t rule[8]; uint8_t magic; int city; uint8_t queMen; uint8_t daJiang; uint8_t magicIndex; };
    const Case cases[] = {
        {{0, 8, 0, 0x0001, 0, 0x0001, 0, 0}, 0x05, 0, 1, 0, 4},
        {{1, 4, 0, 0x0100, 0, 0x0201, 0, 0}, 0x37, 1, 0, 1, 33},
        {{1, 4, 0, 0, 0, 0, 0, 0}, 0, 1, 0, 0, NO_MAGIC_INDEX},
    };
    for (const auto& c : cases) {
        CGameLogic logic;
        ConfigureForTable(logic, c.rule, c.magic);
        EXPECT_EQ(logic.GetGameCity(), c.city);
        EXPECT_EQ(logic.GetQueMen(), c.queMen);
        EXPECT_EQ(logic.GetDaJiangMo(), c.daJiang);
        EXPECT_EQ(logic.GetMagicIndex(), c.magicIndex);
    }
}

// Copies are counted wherever they stand in the list: three make a peng, four a kong, and the 0x00
// adds nothing. Melds come out in tile order, so 0x05 precedes 0x11 although 0x11 was shown first.
TEST(TableSetup, MeldsRebuiltFromShownTiles) {
    tagWeaveItem melds[MAX_WEAVE];
    const uint8_t count = RebuildWeaveItems({0x31, 0x11, 0x05, 0x11, 0x05, 0x11, 0x05, 0x11, 0x31, 0x00}, melds);
    ASSERT_EQ(count, 2);  // the two 0x31 are no meld
    EXPECT_EQ(melds[0].wKindOfWeave, ACT_PENG);
    EXPECT_EQ(melds[0].cbCenterCard, 0x05);
    EXPECT_EQ(melds[1].wKindOfWeave, ACT_GANG);
    EXPECT_EQ(melds[1].cbCenterCard, 0x11);
    EXPECT_EQ(RebuildWeaveItems({}, melds), 0);
}

}  // namespace
