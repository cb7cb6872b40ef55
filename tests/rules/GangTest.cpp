// Kong choices.
#include <gtest/gtest.h>

#include "rules/GameLogic.h"
#include "tests/rules/HandNotation.h"

namespace {

using namespace rules;

struct GangCase {
    const char* name;
    uint8_t queMen;
    // A tile value, not an index; 0 leaves the magic index unset.
    uint8_t magicTile;
    const char* hand;
    const char* melds;
    bool forbidConcealed;
    // Order matters: entry i is compared with slot i of the result.
    std::vector<std::pair<uint8_t, uint8_t>> expected;  // (tile, type)
};

// Googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// GangCase; without it a failing case would be shown as raw bytes.
void PrintTo(const GangCase& c, std::ostream* os) { *os << c.name; }

// Three quads and two added kongs make five choices, and the limit of four drops the last one,
// 0x16. In the first missing-suit case the melds already lie in suits 1 and 2, so a kong of 0x01
// would bring in suit 0 and leave no suit missing; only 0x15 remains.
const GangCase GANG_CASES[] = {
    {"concealed kong", 0, 0, "1111a23b", "", false, {{0x01, GANG_TYPE_CONCEALED}}},
    {"never a kong of the magic tile", 0, 0x01, "1111a23b", "", false, {}},
    {"magic set elsewhere", 0, 0x05, "1111a23b", "", false, {{0x01, GANG_TYPE_CONCEALED}}},
    {"added kong", 0, 0, "5b23c", "P:15", false, {{0x15, GANG_TYPE_ADDED}}},
    {"concealed first, at most four", 0, 0, "1111a2222a3333a56b", "P:15 P:16", false,
     {{0x01, 1}, {0x02, 1}, {0x03, 1}, {0x15, 2}}},
    {"five quads give four", 0, 0, "1111a2222a3333a4444a5555a", "", false,
     {{0x01, 1}, {0x02, 1}, {0x03, 1}, {0x04, 1}}},
    {"after ting only added kongs", 0, 0, "1111a5b", "P:15", true, {{0x15, GANG_TYPE_ADDED}}},
    {"after ting no concealed kong", 0, 0, "1111a", "", true, {}},
    {"missing-suit rule keeps a suit missing", 1, 0, "1111a5b", "P:15 P:21", false, {{0x15, GANG_TYPE_ADDED}}},
    {"missing-suit rule allows a kong in a present suit", 1, 0, "1111a", "P:11", false, {{0x01, 1}}},
    {"a peng held twice more is no added kong", 0, 0, "55b", "P:15", false, {}},
    {"a gang meld takes no more", 0, 0, "5b", "G:15", false, {}},
};

class GangTable : public ::testing::TestWithParam<GangCase> {};

TEST_P(GangTable, Choices) {
    const GangCase& c = GetParam();
    CGameLogic logic;
    logic.SetGameCity(CITY_QELARO, c.queMen, 0);
    // The case gives a tile value but the setter takes an index, hence the conversion. Zero is no
    // tile and must not be converted.
    if (c.magicTile) logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(c.magicTile));
    const auto melds = rulestest::meldsOf(c.melds);
    tagGangCardResult result;
    result.cbCardData[3] = 0x77;  // stale content is cleared
    const uint8_t action = logic.AnalyseGangCard(rulestest::countsOf(c.hand), melds.data(),
                                                 static_cast<uint8_t>(melds.size()), result, c.forbidConcealed);
    EXPECT_EQ(action, c.expected.empty() ? 0 : ACT_GANG);
    ASSERT_EQ(result.cbCardCount, c.expected.size());
    for (size_t i = 0; i < c.expected.size(); ++i) {
        EXPECT_EQ(result.cbCardData[i], c.expected[i].first) << i;
        EXPECT_EQ(result.cbGangType[i], c.expected[i].second) << i;
    }
    // Slots after the last choice must read 0. With fewer than four choices this catches the 0x77
    // planted in slot 3; with four, that slot has been compared above.
    for (size_t i = c.expected.size(); i < 4; ++i) EXPECT_EQ(result.cbCardData[i], 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Hands, GangTable, ::testing::ValuesIn(GANG_CASES));

TEST(GangChoices, MeldCentreThatIsNoTileIsSkipped) {
    CGameLogic logic;
    std::vector<tagWeaveItem> melds(1);
    melds[0].wKindOfWeave = ACT_PENG;
    // 0xFF is none of the 34 kinds, so the peng can offer no added kong, and the single 0x01 in
    // the hand gives no concealed one. The expected action is therefore 0.
    melds[0].cbCenterCard = 0xFF;
    tagGangCardResult result;
    EXPECT_EQ(logic.AnalyseGangCard(rulestest::countsOf("1a"), melds.data(), 1, result, false), 0);
}

}  // namespace
