/*
 * Checks how a round's wins, kongs and pao choices turn into points for the four chairs. Each row
 * of a table builds a ScoreInput, passes it to scoreRound and compares the parts of the returned
 * sheet and then the total. A second test feeds win flags straight to winUnit and itemsValue,
 * without a round around them.
 */
#include <gtest/gtest.h>

#include "server/game/HandTypes.h"
#include "server/game/Scoring.h"

using namespace server::game;

namespace {

TableRule rule(uint16_t city, uint16_t type) {
    TableRule r;
    r.wGameCity = city;
    r.wGameType = type;
    return r;
}

int32_t sum(const ChairScores& s) { return s[0] + s[1] + s[2] + s[3]; }

}  // namespace

TEST(GameScoring, EveryPartMovesBetweenChairs) {
    // An empty {} in an expected column means that nothing moved in that part. The pao rows add
    // the winner's choice to the payer's: with {1, 0, 2, 0} and discarder 0, chair 1 gets 0 + 1 =
    // 1 and chair 2 gets 2 + 1 = 3, so chair 0 pays 4.
    struct Case {
        const char* what;
        ScoreInput input;
        ChairScores hu, items, gang1, gang2, gang3, firstPao, secondPao, total;
    } cases[] = {
        {"win on a discard",
         {rule(1, 0), {WinRecord{1, 0, kHuWin, 1}}, {}, {}, {}},
         {-1, 1, 0, 0}, {}, {}, {}, {}, {}, {}, {-1, 1, 0, 0}},
        {"self-drawn with the 卡子 item",
         {rule(1, 1), {WinRecord{2, 2, kHuWin | kHuSelfDrawn | kHuKaZi, 1}}, {}, {}, {}},
         {-1, -1, 3, -1}, {-1, -1, 3, -1}, {}, {}, {}, {}, {}, {-2, -2, 6, -2}},
        {"seven pairs count double",
         {rule(0, 0), {WinRecord{0, 0, kHuWin | kHuSelfDrawn | kHuSevenPairs, 2}}, {}, {}, {}},
         {6, -2, -2, -2}, {}, {}, {}, {}, {}, {}, {6, -2, -2, -2}},
        {"both pao rows on a discard win",
         {rule(0, 0), {WinRecord{1, 3, kHuWin, 1}}, {}, {1, 2, 0, 0}, {0, 1, 2, 0}},
         {0, 1, 0, -1}, {}, {}, {}, {}, {0, 2, 0, -2}, {0, 1, 0, -1}, {0, 4, 0, -4}},
        {"the kong pao row of the self-draw mode in a drawn round",
         {rule(0, 1), {}, {KongRecord{0, 0, KongKind::Concealed}}, {2, 2, 2, 2}, {1, 0, 1, 0}},
         {}, {}, {6, -2, -2, -2}, {}, {}, {}, {4, -1, -2, -1}, {10, -3, -4, -3}},
        {"kongs added and of a discard",
         {rule(1, 0), {},
          {KongRecord{1, 1, KongKind::Added}, KongRecord{2, 3, KongKind::OfDiscard}}, {}, {}},
         {}, {}, {}, {-1, 3, -1, -1}, {0, 0, 3, -3}, {}, {}, {-1, 3, 2, -4}},
        {"two winners on one discard: the discarder pays each, pao included",
         {rule(0, 0), {WinRecord{1, 0, kHuWin, 1}, WinRecord{2, 0, kHuWin, 1}}, {}, {1, 0, 2, 0}, {0, 1, 0, 0}},
         {-2, 1, 1, 0}, {}, {}, {}, {}, {-4, 1, 3, 0}, {-1, 1, 0, 0}, {-7, 3, 4, 0}},
        {"no pao under the Vesho rules",
         {rule(1, 0), {WinRecord{0, 1, kHuWin, 1}}, {}, {2, 2, 2, 2}, {2, 2, 2, 2}},
         {1, -1, 0, 0}, {}, {}, {}, {}, {}, {}, {1, -1, 0, 0}},
    };
    for (const Case& c : cases) {
        ScoreSheet sheet = scoreRound(c.input);
        EXPECT_EQ(sheet.hu, c.hu) << c.what;
        EXPECT_EQ(sheet.items, c.items) << c.what;
        EXPECT_EQ(sheet.gangConcealed, c.gang1) << c.what;
        EXPECT_EQ(sheet.gangAdded, c.gang2) << c.what;
        EXPECT_EQ(sheet.gangOfDiscard, c.gang3) << c.what;
        EXPECT_EQ(sheet.firstPao, c.firstPao) << c.what;
        EXPECT_EQ(sheet.secondPao, c.secondPao) << c.what;
        EXPECT_EQ(sheet.total, c.total) << c.what;
        // The line above compares with typed numbers, so this one also catches a row whose
        // expected total is itself out of balance.
        EXPECT_EQ(sum(sheet.total), 0) << c.what;
    }
}

TEST(GameScoring, HandUnitAndItemValues) {
    EXPECT_EQ(winUnit(kHuWin), 1);
    EXPECT_EQ(winUnit(kHuWin | kHuSevenPairs), 2);
    // Being self-drawn leaves the unit at 2; that kind of win earns more because three chairs pay
    // it.
    EXPECT_EQ(winUnit(kHuWin | kHuFourMagic | kHuSelfDrawn), 2);
    EXPECT_EQ(itemsValue(kHuWin | kHuSelfDrawn | kHuSevenPairs), 0);
    EXPECT_EQ(itemsValue(kHuLianLiu | kHuLianJiu), 3);
    // Item values add up over the flags that are set.
    EXPECT_EQ(itemsValue(kHuKaZi | kHuDaJiangMo | kHuBanBanGao | kHuQingYiSe | kHuJinGouDiao | kHuGangKai), 10);
}
