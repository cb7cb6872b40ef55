/*
 * Checks how a finished hand is split into sets and a pair, and which bonus items and win marks it
 * earns. Hands are written as lists of tile codes and turned into counts by tile index, the form
 * the tested functions take. The results are bit masks compared as a whole, so an extra item fails
 * a case just as a missing one does. The item table runs each hand under two rule sets, as the
 * items belong to only one of them.
 */
#include <gtest/gtest.h>

#include "server/game/HandShapes.h"
#include "server/game/HandTypes.h"

using namespace server::game;

namespace {

// The high digit of a tile code is the suit and the low digit the rank, so 0x12 is a 2 of the
// second suit. A tile listed twice raises the same count twice, and the order of the list does not
// matter.
Counts counts(std::initializer_list<uint8_t> tiles) {
    Counts c{};
    for (uint8_t t : tiles) {
        ++c[rules::tiles::toIndex(t)];
    }
    return c;
}

// An exposed triplet named by its one tile; its three tiles are not part of the concealed counts.
rules::tagWeaveItem peng(uint8_t tile) {
    rules::tagWeaveItem item;
    item.wKindOfWeave = rules::ACT_PENG;
    item.cbCenterCard = tile;
    item.cbPublicCard = 1;
    return item;
}

// Game city 1 selects the Vesho rules. One flag sets all four room switches together, so a case
// tests them either all on or all off.
TableRule vesho(bool options) {
    TableRule r;
    r.wGameCity = 1;
    r.wKaZi = r.wDaJiangMo = r.wLianJiu = r.wBanBanGao = options ? 1 : 0;
    return r;
}

}  // namespace

TEST(GameHandShapes, EveryReadingOfAHandIsFound) {
    // 111 222 333 reads as three triplets or three runs.
    EXPECT_EQ(handShapes(counts({1, 1, 1, 2, 2, 2, 3, 3, 3, 0x31, 0x31}), 3, false).size(), 2u);
    // The number is how many sets of three the hand must split into beside its pair, here 1 * 3 +
    // 2 = 5 tiles. The last argument allows runs of dragons.
    EXPECT_EQ(handShapes(counts({0x35, 0x36, 0x37, 0x11, 0x11}), 1, true).size(), 1u);
    EXPECT_TRUE(handShapes(counts({0x35, 0x36, 0x37, 0x11, 0x11}), 1, false).empty()) << "dragon runs are Vesho";
    EXPECT_TRUE(handShapes(counts({0x08, 0x09, 0x11, 0x22, 0x22}), 1, false).empty()) << "no runs across suits";
    EXPECT_TRUE(handShapes(counts({0x31, 0x32, 0x33, 0x11, 0x11}), 1, true).empty()) << "no runs of winds";
    EXPECT_TRUE(handShapes(counts({1, 1, 1, 2}), 1, false).empty()) << "wrong size";
    // With no sets left to find, a bare pair is a complete hand, as when four melds lie open.
    EXPECT_EQ(handShapes(counts({0x05, 0x05}), 0, false).size(), 1u);
}

TEST(GameHandTypes, VeshoItemsFollowTheHandAndTheRoomSwitches) {
    const std::vector<rules::tagWeaveItem> none;
    // The concealed hand already includes the winning tile: the first one has 14 tiles with the 6
    // among them. Won on that 6, the run 5 6 7 is completed in its middle and gives the item; the
    // same hand won on the 7 gives none. A `magic` of 0 means that no tile is wild.
    struct Case {
        const char* what;
        bool options;
        // Holds only the concealed tiles. The case with four melds has just the pair here, as 2 +
        // 4 * 3 makes up the 14.
        Counts hand;
        std::vector<rules::tagWeaveItem> melds;
        uint8_t winTile;
        bool selfDrawn;
        bool afterKong;
        uint8_t magic;
        uint32_t expected;
    } cases[] = {
        {"卡子: won on the middle of a run", true,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 6, 7, 0x31, 0x31}), none, 6, false, false, 0, kHuKaZi},
        {"卡子 needs its switch", false,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 6, 7, 0x31, 0x31}), none, 6, false, false, 0, 0},
        {"no 卡子 on the end of a run", true,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 6, 7, 0x31, 0x31}), none, 7, false, false, 0, 0},
        {"连九", true, counts({1, 2, 3, 4, 5, 6, 7, 8, 9, 0x21, 0x22, 0x23, 0x31, 0x31}), none, 0x23, false, false, 0,
         kHuLianJiu},
        {"连六", true, counts({1, 2, 3, 4, 5, 6, 0x12, 0x13, 0x14, 0x25, 0x26, 0x27, 0x31, 0x31}), none, 0x27, false,
         false, 0, kHuLianLiu},
        {"般般高", true, counts({1, 1, 2, 2, 3, 3, 0x12, 0x13, 0x14, 0x25, 0x26, 0x27, 0x31, 0x31}), none, 0x27, false,
         false, 0, kHuBanBanGao},
        {"大将抹: a pair of fives", true,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 0x27, 0x28, 0x29, 5, 5}), none, 5, false, false, 0,
         kHuDaJiangMo},
        {"清一色 has no switch", false, counts({1, 2, 3, 4, 5, 6, 7, 8, 9, 1, 1, 1, 5, 5}), none, 5, false, false, 0,
         kHuQingYiSe},
        {"金勾掉: four melds, won on the pair", false, counts({0x05, 0x05}),
         {peng(0x11), peng(0x22), peng(0x33), peng(0x34)}, 0x05, true, false, 0, kHuJinGouDiao},
        {"杠开", false, counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 0x27, 0x28, 0x29, 0x31, 0x31}), none, 0x31,
         true, true, 0, kHuGangKai},
        {"a kong's replacement won on a discard is no 杠开", false,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 0x27, 0x28, 0x29, 0x31, 0x31}), none, 0x31, false, true,
         0, 0},
        {"the wild tile read as 0x07 makes a 卡子", true,
         counts({0x17, 0x18, 0x19, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 6, 0x37, 0x31, 0x31}), none, 6, true, false, 0x37,
         kHuKaZi},
        {"a wild winning tile is no 卡子", true,
         counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 0x37, 7, 0x31, 0x31}), none, 0x37, true, false, 0x37,
         0},
    };
    for (const Case& c : cases) {
        WinContext win{vesho(c.options), c.magic, c.hand, c.melds, c.winTile, c.selfDrawn, c.afterKong,
                       rules::HU_KIND_NORMAL};
        EXPECT_EQ(veshoItems(win), c.expected) << c.what;
        // The same win is judged again with only the game city changed to 0, so a result other
        // than 0 can come only from the rule set being ignored.
        TableRule qelaro = vesho(c.options);
        qelaro.wGameCity = 0;
        WinContext underQelaro{qelaro, c.magic, c.hand, c.melds, c.winTile, c.selfDrawn, c.afterKong,
                               rules::HU_KIND_NORMAL};
        EXPECT_EQ(veshoItems(underQelaro), 0u) << c.what << " (the Qelaro rules have no items)";
    }
}

// The kind of win is passed in and not worked out from the tiles. The win mark is expected in each
// mask, with the self-drawn mark and the special kind added where they apply.
TEST(GameHandTypes, WinKindBitsMarkEveryWinner) {
    TableRule qelaro;
    // These pairs could also be read as runs, such as 1 2 3 twice, so the mark has to follow the
    // kind given.
    Counts pairs = counts({1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7});
    WinContext sevenPairs{qelaro, 0, pairs, {}, 7, true, false, rules::HU_KIND_SEVEN_PAIRS};
    EXPECT_EQ(huKindBits(sevenPairs), kHuWin | kHuSelfDrawn | kHuSevenPairs);
    // Apart from the four wild tiles nothing here fits together, so holding all four is what makes
    // the win.
    WinContext fourWild{vesho(true), 0x37, counts({0x37, 0x37, 0x37, 0x37, 1, 5, 9, 0x11, 0x15, 0x19, 0x21, 0x25, 0x29, 0x31}),
                        {}, 0x37, true, false, rules::HU_KIND_FOUR_MAGIC};
    EXPECT_EQ(huKindBits(fourWild), kHuWin | kHuSelfDrawn | kHuFourMagic);
    // An ordinary win on another player's discard has neither extra mark, which leaves the plain
    // win alone.
    WinContext onDiscard{qelaro, 0, counts({1, 2, 3, 0x12, 0x13, 0x14, 0x22, 0x23, 0x24, 5, 6, 7, 0x31, 0x31}),
                         {}, 6, false, false, rules::HU_KIND_NORMAL};
    EXPECT_EQ(huKindBits(onDiscard), kHuWin);
}
