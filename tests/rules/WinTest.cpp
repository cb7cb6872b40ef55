// The win test and the hand predicates it is built from, as tables of hands.
#include <gtest/gtest.h>

#include <memory>

#include "rules/GameLogic.h"
#include "tests/rules/HandNotation.h"

namespace {

using namespace rules;
using rulestest::countsOf;
using rulestest::meldsOf;

// The defaults let a row of the table write {} for plain Qelaro rules without a wild. magicTile is
// a tile value, with 0 for none.
struct Rules {
    int city = CITY_QELARO;
    uint8_t queMen = 0;
    uint8_t magicTile = 0;
};

// A magicTile of 0 must not reach SwitchToCardIndex, so the logic then keeps the magic index it
// was built with.
std::unique_ptr<CGameLogic> configured(const Rules& r) {
    auto logic = std::make_unique<CGameLogic>();
    logic->SetGameCity(r.city, r.queMen, 0);
    if (r.magicTile) logic->SetMagicIndex(CGameLogic::SwitchToCardIndex(r.magicTile));
    return logic;
}

constexpr int Q = CITY_QELARO;
constexpr int V = CITY_VESHO;

// In a hand, digits come before their suit letter: 5a is 0x05, 5b 0x15, 5c 0x25 and 5z 0x35. Melds
// are written as a kind and a hex tile value, P for a peng and G for a kong. current is a further
// tile added to the hand, 0 for none, so a hand given with it is one tile short.
struct WinCase {
    const char* name;
    Rules rules;
    const char* hand;
    const char* melds;
    uint8_t current;
    uint32_t kind;  // HU_KIND_NONE: not a win
};

// Each row becomes a test of its own, named after its text, so names must still differ once spaces
// and punctuation are gone. Rows often come in pairs that differ in one rule or tile, which shows
// what decides the result. For example, 55667z with the wild 9b fails as two dragon runs, while
// 556677z with real dragons wins.
const WinCase WIN_CASES[] = {
    {"pair only", {}, "55a", "", 0, HU_KIND_NORMAL},
    {"pair only from the current tile", {}, "5a", "P:01 P:11 P:21 G:31", 0x05, HU_KIND_NORMAL},
    {"two different tiles", {}, "56a", "", 0, HU_KIND_NONE},
    {"three tiles", {}, "555a", "", 0, HU_KIND_NONE},
    {"thirteen tiles", {}, "123a456b789c111z5z", "", 0, HU_KIND_NONE},
    {"four melds and a pair", {}, "123a456a789b234c55z", "", 0, HU_KIND_NORMAL},
    {"with laid-down melds", {}, "123a99b", "P:21 G:31 P:05", 0, HU_KIND_NORMAL},
    {"too many melds for the laid-down ones", {}, "123a456a789b234c55z", "P:31", 0, HU_KIND_NONE},
    {"a chow does not cross suits", {}, "89a1b123c456c789c11z", "", 0, HU_KIND_NONE},
    {"winds form no chow", {}, "123z123a456a789a11b", "", 0, HU_KIND_NONE},
    {"dragons are no run under Qelaro", {}, "567z123a456a789a11b", "", 0, HU_KIND_NONE},
    {"dragons are a run under Vesho", {V}, "567z123a456a789a11b", "", 0, HU_KIND_NORMAL},
    {"two dragon runs under Vesho", {V}, "556677z123a456a99c", "", 0, HU_KIND_NORMAL},
    {"a wild cannot complete a dragon run", {V, 0, 0x19}, "55667z9b123a456a11c", "", 0, HU_KIND_NONE},
    {"the same runs with the real dragon", {V, 0, 0x19}, "556677z123a456a11c", "", 0, HU_KIND_NORMAL},
    {"a wild may be a dragon in a peng", {V, 0, 0x19}, "55z9b123a456a789a11c", "", 0, HU_KIND_NORMAL},
    {"seven pairs", {}, "1122a3344b5566c77z", "", 0, HU_KIND_SEVEN_PAIRS},
    {"seven pairs from the current tile", {}, "1122a3344b5566c7z", "", 0x37, HU_KIND_SEVEN_PAIRS},
    {"seven pairs are no win under Vesho", {V}, "1122a3344b5566c77z", "", 0, HU_KIND_NONE},
    {"seven pairs need no melds", {}, "1122a3344b5566c77z", "P:31", 0, HU_KIND_NONE},
    {"four of a kind is two pairs", {}, "1111a2233b4455c66z", "", 0, HU_KIND_SEVEN_PAIRS},
    {"three of a kind breaks seven pairs", {}, "1112a3344b5566c77z", "", 0, HU_KIND_NONE},
    {"one wild completes an odd pair", {Q, 0, 0x37}, "1122a3344b5566c1z7z", "", 0, HU_KIND_SEVEN_PAIRS},
    {"one wild cannot complete two odd pairs", {Q, 0, 0x37}, "1122a3344b556c12z7z", "", 0, HU_KIND_NONE},
    {"four wilds win whatever the rest", {Q, 0, 0x05}, "5555a19a19b19c1234z", "", 0, HU_KIND_FOUR_MAGIC},
    {"five wilds win too", {Q, 0, 0x05}, "5555a9a19b19c1234z", "", 0x05, HU_KIND_FOUR_MAGIC},
    {"one wild as a missing tile", {Q, 0, 0x05}, "123a456b789c111z2z5a", "", 0, HU_KIND_NORMAL},
    {"one wild as itself", {Q, 0, 0x05}, "123a456b789c11z5a4a", "", 0x06, HU_KIND_NORMAL},
    {"a wild pairs with an honour", {Q, 0, 0x05}, "123a456b789c111z5a7z", "", 0, HU_KIND_NORMAL},
    {"two wilds cannot fix twelve singles", {Q, 0, 0x05}, "19a19b19c123456z55a", "", 0, HU_KIND_NONE},
    {"two wilds as a pair", {Q, 0, 0x05}, "123a456b789c111z55a", "", 0, HU_KIND_NORMAL},
    {"two wilds complete a chow and a pair", {Q, 0, 0x05}, "13a456b789c111z55a2z", "", 0, HU_KIND_NORMAL},
    {"three wilds", {Q, 0, 0x05}, "1a456b789c111z555a3z", "", 0, HU_KIND_NORMAL},
    {"an all-wild pair", {Q, 0, 0x05}, "55a", "P:01 P:11 P:21 P:31", 0, HU_KIND_NORMAL},
    {"missing-suit rule: all three suits", {Q, 1}, "123a456b789c111z55z", "", 0, HU_KIND_NONE},
    {"missing-suit rule: one suit missing", {Q, 1}, "123a456a789b111z55z", "", 0, HU_KIND_NORMAL},
    {"missing-suit rule: a meld supplies the third suit", {Q, 1}, "123a456a789b55z", "P:21", 0, HU_KIND_NONE},
    {"missing-suit rule: honour melds are no suit", {Q, 1}, "123a456a789b55z", "P:31", 0, HU_KIND_NORMAL},
    {"missing-suit rule: no seven pairs", {Q, 1}, "1122a3344b5566c77z", "", 0, HU_KIND_NONE},
    {"missing-suit rule: no four wilds", {Q, 1, 0x05}, "5555a19a19b19c1234z", "", 0, HU_KIND_NONE},
    {"missing-suit rule: wilds are no suit", {Q, 1, 0x21}, "123a456a789b111z2z1c", "", 0, HU_KIND_NORMAL},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// WinCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const WinCase& c, std::ostream* os) { *os << c.name; }

class WinTable : public ::testing::TestWithParam<WinCase> {};

TEST_P(WinTable, KindAndReturn) {
    const WinCase& c = GetParam();
    const auto logic = configured(c.rules);
    const auto melds = meldsOf(c.melds);
    tagChiHuResult result;
    // A value other than 0, so that the check below proves the call resets the field even when the
    // hand is no win.
    result.dwReserved = 99;
    const uint8_t hu = logic->AnalyseChiHuCard(countsOf(c.hand), melds.data(),
                                              static_cast<uint8_t>(melds.size()), c.current, 0, result);
    EXPECT_EQ(result.dwChiHuKind, c.kind);
    EXPECT_EQ(hu, c.kind != HU_KIND_NONE ? ACT_CHI_HU : 0);
    EXPECT_EQ(result.dwReserved, 0u);
    // Only a normal win sets the right bit; seven pairs and four wilds are told apart by their
    // kind alone and leave the rights at 0.
    EXPECT_EQ(result.dwChiHuRight, c.kind == HU_KIND_NORMAL ? ACT_CHI_HU : 0u);
}

// GoogleTest accepts only letters, digits and underscores in a test name, so everything else is
// dropped: "pair only" becomes paironly.
INSTANTIATE_TEST_SUITE_P(Hands, WinTable, ::testing::ValuesIn(WIN_CASES), [](const auto& info) {
    std::string name;
    for (const char* p = info.param.name; *p; ++p) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
    }
    return name;
});

// The fifth argument carries right bits the caller has already granted. With one set, even 56a
// counts as a normal win, and the bits come back unchanged. The real pair 55a adds ACT_CHI_HU to
// them: 0x100 | 0x40 = 0x140.
TEST(WinTest, RightBitsPassedInMakeAnyHandAWin) {
    CGameLogic logic;
    tagChiHuResult result;
    EXPECT_EQ(logic.AnalyseChiHuCard(countsOf("56a"), nullptr, 0, 0, 0x100, result), ACT_CHI_HU);
    EXPECT_EQ(result.dwChiHuKind, HU_KIND_NORMAL);
    EXPECT_EQ(result.dwChiHuRight, 0x100u);
    EXPECT_EQ(logic.AnalyseChiHuCard(countsOf("55a"), nullptr, 0, 0, 0x100, result), ACT_CHI_HU);
    EXPECT_EQ(result.dwChiHuRight, 0x140u);
    // Seven pairs keep their kind; the right bits stay as passed.
    EXPECT_EQ(logic.AnalyseChiHuCard(countsOf("1122a3344b5566c77z"), nullptr, 0, 0, 0x100, result), ACT_CHI_HU);
    EXPECT_EQ(result.dwChiHuKind, HU_KIND_SEVEN_PAIRS);
    EXPECT_EQ(result.dwChiHuRight, 0x100u);
}

// The hand must be judged as if no current tile were given: 55a still wins by itself, and 5a stays
// a single tile.
TEST(WinTest, CurrentTileOutsideTheArrayIsIgnored) {
    CGameLogic logic;
    tagChiHuResult result;
    EXPECT_EQ(logic.AnalyseChiHuCard(countsOf("55a"), nullptr, 0, 0xF9, 0, result), ACT_CHI_HU);
    EXPECT_EQ(logic.AnalyseChiHuCard(countsOf("5a"), nullptr, 0, 0xF9, 0, result), 0);
}

// Counts far beyond four copies must end in a plain 0, both with every entry at its maximum and
// with all tiles at one index past the real kinds. The switch to Vesho rules seven pairs out for
// the second hand, so its 14 equal tiles are judged by melds alone.
TEST(WinTest, GarbageCountsAreNoWinAndNoCrash) {
    CGameLogic logic;
    logic.SetMagicIndex(4);
    rules::CardIndexArray counts{};
    counts.fill(255);
    tagChiHuResult result;
    EXPECT_EQ(logic.AnalyseChiHuCard(counts, nullptr, 0, 0x05, 0, result), 0);
    counts.fill(0);
    counts[40] = 14;  // an index no tile maps to; one peng there at most
    logic.SetGameCity(CITY_VESHO, 0, 0);
    EXPECT_EQ(logic.AnalyseChiHuCard(counts, nullptr, 0, 0, 0, result), 0);
}

// An item lists the laid-down melds first and then those found in the hand, with unused places
// left at 0. The eye is recorded as a tile value.
TEST(AnalyseCard, RecordsTheFirstSplitInSearchOrder) {
    CGameLogic logic;
    AnalyseItemArray items;
    const uint8_t none[4] = {};
    const auto melds = meldsOf("G:31");
    // 111 222 333 is three pengs or three chows; pengs come first in the candidate order.
    ASSERT_TRUE(logic.AnalyseCard(countsOf("111222333a55b"), melds.data(), 1, items, none));
    ASSERT_EQ(items.size(), 1u);
    const tagAnalyseItem item = items[0]->getStructFun();
    EXPECT_EQ(item.cbCardEye, 0x15);
    EXPECT_EQ(items[0]->cbWeaveKindFun(), (std::array<uint8_t, 4>{ACT_GANG, ACT_PENG, ACT_PENG, ACT_PENG}));
    // A peng found in the hand records its index, a laid-down meld its tile.
    EXPECT_EQ(items[0]->cbCenterCardFun(), (std::array<uint8_t, 4>{0x31, 0, 1, 2}));

    // Items gather across calls, so the array is emptied before items[0] is read again. Two chows
    // and a pair fill two of the four places. A chow records the value of its lowest tile, 0x01
    // and 0x14, where a peng found in the hand records an index.
    items.clear();
    ASSERT_TRUE(logic.AnalyseCard(countsOf("123a456b77z"), nullptr, 0, items, none));
    EXPECT_EQ(items[0]->cbWeaveKindFun(), (std::array<uint8_t, 4>{ACT_LEFT, ACT_LEFT, 0, 0}));
    EXPECT_EQ(items[0]->cbCenterCardFun(), (std::array<uint8_t, 4>{0x01, 0x14, 0, 0}));
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x37);
}

// The return value says whether the array holds items, not whether this call found one. 56a has no
// split, yet the item left over from 55a makes the call return true. Callers must clear the array
// before a search whose result they test.
TEST(AnalyseCard, FailingSearchReportsEarlierItems) {
    CGameLogic logic;
    AnalyseItemArray items;
    const uint8_t none[4] = {};
    ASSERT_TRUE(logic.AnalyseCard(countsOf("55a"), nullptr, 0, items, none));
    EXPECT_TRUE(logic.AnalyseCard(countsOf("56a"), nullptr, 0, items, none));
    EXPECT_EQ(items.size(), 1u);
}

TEST(AnalyseCard, WildsStandingInForDragonsFormNoRun) {
    CGameLogic logic;
    logic.SetGameCity(CITY_VESHO, 0, 0);
    AnalyseItemArray items;
    const uint8_t none[4] = {};
    // The last argument lists the indices that wilds are standing in for, with 0 in the unused
    // places. Index 33 is 7z, so one of the 7z tiles in the counts is not a real dragon.
    const uint8_t asRed[4] = {33, 0, 0, 0};
    EXPECT_TRUE(logic.AnalyseCard(countsOf("567z11a"), nullptr, 0, items, none));
    items.clear();
    // The only 7z is the wild one, so no real dragon is left for the run and the search fails.
    EXPECT_FALSE(logic.AnalyseCard(countsOf("567z11a"), nullptr, 0, items, asRed));
    // With a second real red dragon one run is still there.
    EXPECT_TRUE(logic.AnalyseCard(countsOf("56777z"), nullptr, 0, items, asRed));
}

// The last argument is a code as returned by IsQueYiSe: 5 and 6 name suit 0 and suit 1 as the one
// to keep empty. Code 5 moves the first tile tried from 0x01 to 0x11. Code 6 skips suit 1, which
// leaves 0x01 first, and 0 and 1 shut out no suit.
TEST(AnalyseMagicCard, WildsStayOutOfTheMissingSuit) {
    CGameLogic logic;
    logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(0x05));
    AnalyseItemArray items;
    // An all-wild pair becomes the first tile tried: 0x01, or 0x11 when suit 0 is skipped.
    ASSERT_TRUE(logic.AnalyseMagicCard(countsOf("55a"), nullptr, 0, items, 0));
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x01);
    items.clear();
    ASSERT_TRUE(logic.AnalyseMagicCard(countsOf("55a"), nullptr, 0, items, 5));
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x11);
    items.clear();
    ASSERT_TRUE(logic.AnalyseMagicCard(countsOf("55a"), nullptr, 0, items, 6));
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x01);
    items.clear();
    ASSERT_TRUE(logic.AnalyseMagicCard(countsOf("55a"), nullptr, 0, items, 1));
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x01);
}

TEST(AnalyseMagicCard, WildsStandingInForDragonsFormNoRun) {
    CGameLogic logic;
    logic.SetGameCity(CITY_VESHO, 0, 0);
    logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(0x19));
    AnalyseItemArray items;
    // The wild as the red dragon would make two runs; only one is made of real dragons.
    EXPECT_FALSE(logic.AnalyseMagicCard(countsOf("55667z9b123a456a11c"), nullptr, 0, items, 0));
    // Both runs are real here, so the wild is free to pair with 1c, and the eye is 0x21. The
    // failed search before it added nothing, so the array needs no clearing.
    EXPECT_TRUE(logic.AnalyseMagicCard(countsOf("556677z9b123a456a1c"), nullptr, 0, items, 0));
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getStructFun().cbCardEye, 0x21);
}

// The search refuses a hand with four wilds and leaves the array empty; such a hand is recognised
// by IsSiJinDao instead.
TEST(AnalyseMagicCard, NoSearchWithFourWilds) {
    CGameLogic logic;
    logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(0x05));
    AnalyseItemArray items;
    EXPECT_FALSE(logic.AnalyseMagicCard(countsOf("5555a123b456b77c"), nullptr, 0, items, 0));
    EXPECT_TRUE(items.empty());
}

// Code 0 means all three suits are present, 5 + suit names the one suit that is missing, and 1
// means that more than one is missing. Melds count as well as the hand: 1b with P:21 lacks only
// suit 0 and gives 5. Honours fill no suit, so 1b with P:31 gives 1.
TEST(HandPredicates, MissingSuitCodes) {
    struct Case { uint8_t magicTile; const char* hand; const char* melds; uint8_t code; };
    const Case cases[] = {
        {0, "1a1b1c", "", 0},
        {0, "1b1c", "", 5},
        {0, "1a1c", "", 6},
        {0, "1a1b", "", 7},
        {0, "1a", "", 1},
        {0, "1234z", "", 1},
        {0, "1b", "P:21", 5},
        {0, "1b", "P:31", 1},
        {0x01, "1a1b1c", "", 5},  // the magic tile is no suit
        {0x01, "12a1b1c", "", 0},
    };
    for (const auto& c : cases) {
        Rules r;
        r.magicTile = c.magicTile;
        const auto melds = meldsOf(c.melds);
        EXPECT_EQ(configured(r)->IsQueYiSe(countsOf(c.hand), melds.data(), static_cast<uint8_t>(melds.size())), c.code)
            << c.hand << " " << c.melds;
    }
}

// Trying a wild as a tile is worth it when that tile or a close neighbour is held, which keeps the
// search small. Two steps away is too far: 3a does not make 1a worth trying. Honours form no chow
// by neighbours, so there only the same tile counts. The relation is not symmetric at the top of a
// suit: 9a makes 8a worth trying, but 8a does not make 9a so.
TEST(HandPredicates, WildWorthTryingNextToHeldTiles) {
    struct Case { const char* hand; uint8_t tile; bool worth; };
    const Case cases[] = {
        {"5a", 0x04, true}, {"5a", 0x05, true}, {"5a", 0x06, true}, {"5a", 0x07, false},
        {"2a", 0x01, true}, {"1a", 0x02, true}, {"3a", 0x01, false},
        {"8a", 0x09, false}, {"9a", 0x09, true}, {"9a", 0x08, true},
        {"9a", 0x11, false},  // neighbours never cross suits
        {"1b", 0x09, false},
        {"1z", 0x31, true}, {"1z", 0x32, false}, {"2z", 0x31, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CGameLogic::IsNeedChangeCard(CGameLogic::SwitchToCardIndex(c.tile), countsOf(c.hand)), c.worth)
            << c.hand << " as " << int(c.tile);
    }
}

// A claim is allowed as long as the melds and the claimed tile together touch at most two numbered
// suits. P:11 and P:12 share a suit, so 0x21 brings the total to two and is accepted. Once the
// melds cover all three suits, even an honour is refused, since it cannot bring a missing suit
// back.
TEST(HandPredicates, PengOrKongKeepsASuitMissing) {
    struct Case { const char* melds; uint8_t tile; bool enabled; };
    const Case cases[] = {
        {"", 0x01, true},
        {"P:11 P:21", 0x01, false},
        {"P:11 P:21", 0x31, true},
        {"P:11 P:12", 0x21, true},
        {"P:01 P:11 P:21", 0x31, false},
        {"P:31 P:32", 0x05, true},
    };
    for (const auto& c : cases) {
        const auto melds = meldsOf(c.melds);
        EXPECT_EQ(CGameLogic::IsEnablePengGang(melds.data(), static_cast<uint8_t>(melds.size()), c.tile), c.enabled)
            << c.melds << " + " << int(c.tile);
    }
}

// The same four tiles count only when the logic has been told that they are wild; without a magic
// tile they are an ordinary four of a kind. Three wilds are not enough.
TEST(HandPredicates, FourMagicNeedsAMagicTile) {
    Rules none;
    EXPECT_FALSE(configured(none)->IsSiJinDao(countsOf("5555a")));
    Rules magic;
    magic.magicTile = 0x05;
    EXPECT_TRUE(configured(magic)->IsSiJinDao(countsOf("5555a")));
    EXPECT_FALSE(configured(magic)->IsSiJinDao(countsOf("555a")));
}

}  // namespace
