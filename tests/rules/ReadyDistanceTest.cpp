// How far hands are from ready, under each rule set, with melds laid down and with a wild tile.
#include <gtest/gtest.h>

#include "rules/ReadyDistance.h"
#include "rules/TileCodes.h"
#include "tests/rules/HandNotation.h"

namespace {

using namespace rules;

struct DistanceCase {
    const char* hand;
    const char* melds;  // meldsOf notation, "" for none
    int city;
    uint8_t queMen;
    uint8_t wild;  // tile value, 0 for none
    int distance;
};

TEST(ReadyDistance, CountsTheExchangesLeftUnderEachRuleSet) {
    const DistanceCase cases[] = {
        {"123a456a789a555b9c", "", CITY_QELARO, 0, 0, 0},
        {"123a456a789a555b99c", "", CITY_QELARO, 0, 0, -1},
        // Nothing fits together: seven pairs are closer where they count.
        {"147a258b369c1234z", "", CITY_QELARO, 0, 0, 6},
        {"147a258b369c1234z", "", CITY_VESHO, 0, 0, 8},
        {"1122a3344b5566c77z", "", CITY_QELARO, 0, 0, -1},
        {"1122a3344b5566c77z", "", CITY_VESHO, 0, 0, 3},
        // The three dragons are a meld under the Vesho rules only.
        {"123a456a789a1b567z", "", CITY_VESHO, 0, 0, 0},
        {"123a456a789a1b567z", "", CITY_QELARO, 0, 0, 2},
        // A suit has to go under the missing-suit rule.
        {"123a456b789c111z2z", "", CITY_QELARO, 0, 0, 0},
        {"123a456b789c111z2z", "", CITY_QELARO, 1, 0, 2},
        // Melds laid down count; in all three suits they shut the missing-suit win out.
        {"11z22z", "P:01 P:11 P:21", CITY_QELARO, 0, 0, 0},
        {"11z22z", "P:01 P:11 P:21", CITY_QELARO, 1, 0, kNeverReady},
        // The wild tile stands in for what the hand lacks.
        {"123a456a789a1b55z9c", "", CITY_QELARO, 0, 0x29, 0},
        {"123a456a789a1b55z9c", "", CITY_QELARO, 0, 0, 1},
    };
    for (const DistanceCase& c : cases) {
        CGameLogic logic;
        logic.SetGameCity(c.city, c.queMen, 0);
        if (c.wild != 0) logic.SetMagicIndex(CGameLogic::SwitchToCardIndex(c.wild));
        const std::vector<tagWeaveItem> melds = rulestest::meldsOf(c.melds);
        EXPECT_EQ(ReadyDistance(logic, rulestest::countsOf(c.hand), melds.data(), static_cast<uint8_t>(melds.size())),
                  c.distance)
            << c.hand << " melds '" << c.melds << "' city " << c.city << " queMen " << int{c.queMen} << " wild "
            << int{c.wild};
    }
}

}  // namespace
