// The robot's choices before its hand is ready: which tile goes, and whether a peng is worth it.
#include <gtest/gtest.h>

#include "apps/tavuan/RobotDiscard.h"
#include "rules/GameLogic.h"

namespace {

constexpr uint8_t kEastWind = 0x31;
constexpr uint8_t kWestWind = 0x33;
constexpr uint8_t kRedDragon = 0x35;

// Three runs, two lone middle tiles and three lone honours: every lone tile is as far from ready
// as the next, so the tile-value rule alone would let the highest honour go.
runner::RobotHand handWithThreeLoneHonours() {
    runner::RobotHand hand;
    hand.tiles = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x17, 0x18, 0x19, 0x22, 0x26, kEastWind, kWestWind, kRedDragon};
    return hand;
}

TEST(RobotDiscard, AnHonourWhoseCopiesAreAllOutGoesBeforeOnesThatCanStillPair) {
    struct Case {
        uint8_t allOut;  // the honour no copy of which is left
        uint8_t discard;
    };
    for (const Case& c : {Case{kEastWind, kEastWind}, Case{kWestWind, kWestWind}, Case{kRedDragon, kRedDragon}}) {
        runner::RobotHand hand = handWithThreeLoneHonours();
        const uint8_t deadIndex = rules::CGameLogic::SwitchToCardIndex(c.allOut);
        hand.cardLeft = [deadIndex](uint8_t index) { return index == deadIndex ? 0 : 3; };
        EXPECT_EQ(runner::chooseRobotDiscard(hand, {}), c.discard) << "all out: " << int{c.allOut};
    }
}

TEST(RobotDiscard, UnderTheMissingSuitRuleTheSuitLeftOverGoesFirst) {
    // Two runs in one suit, a run and a pair in another, two lone tiles of the third: under the
    // rule the third suit goes; without it the lone honour does.
    runner::RobotHand hand;
    hand.tiles = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x14, 0x15, 0x16, 0x19, 0x19, 0x22, 0x28, kEastWind};
    uint16_t rule[rules::TABLE_RULE_WORDS] = {};
    hand.tableRule = rule;
    EXPECT_EQ(runner::chooseRobotDiscard(hand, {}), kEastWind);
    rule[3] = 1;  // the missing-suit rule
    const uint8_t discard = runner::chooseRobotDiscard(hand, {});
    EXPECT_TRUE(discard == 0x22 || discard == 0x28) << int{discard};
}

TEST(RobotPeng, OnlyAPengThatBringsTheHandCloserToReadyIsTaken) {
    struct Case {
        const char* why;
        std::vector<uint8_t> tiles;  // 13-tile shape
        uint8_t tile;
        bool taken;
    };
    const std::vector<uint8_t> twoRunsTwoPairs = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x15, 0x15,
                                                  0x29, 0x29, 0x31, 0x33, 0x37};
    const std::vector<uint8_t> readyOnTwoPairs = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                                                  0x09, 0x15, 0x15, 0x29, 0x29};
    const Case cases[] = {
        {"a pair becomes a meld, the other pair stays the head", twoRunsTwoPairs, 0x29, true},
        {"the ready hand would only trade its two-way wait for a lone tile", readyOnTwoPairs, 0x29, false},
        {"one copy is no peng", twoRunsTwoPairs, 0x31, false},
    };
    for (const Case& c : cases) {
        runner::RobotHand hand;
        hand.tiles = c.tiles;
        EXPECT_EQ(runner::robotTakesPeng(hand, c.tile), c.taken) << c.why;
    }
}

}  // namespace
