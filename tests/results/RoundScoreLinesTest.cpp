// The round result's score breakdown lines: pao choices, kong score, hu line, pao scores and the
// Vesho hand-type items with what each payer pays for them.
#include <gtest/gtest.h>

#include <string>

#include "results/RoundScoreLines.h"

namespace {

using roundresult::RoomRules;
using roundresult::scoreLine;

// `end{}` zeroes the whole struct, so a test sets just the fields it needs. A drawn round passes
// 0xFFFF for both chairs, a self-drawn win for the provider alone.
CMD_S_GameEnd endWith(uint16_t winner, uint16_t provider) {
    CMD_S_GameEnd end{};
    end.wHuUser = winner;
    end.wProvideUser = provider;
    return end;
}

// Switches such as `lianJiu` and `kaZi` keep their `RoomRules` defaults; the discard test's last
// two checks rely on this to get lines without items.
RoomRules vesho(int gameType) {
    RoomRules rules;
    rules.cityType = 1;
    rules.gameType = gameType;
    return rules;
}

TEST(RoundScoreLines, HandTypeItemsFollowTheirBitsSwitchesAndSide) {
    struct Case {
        const char* what;
        uint32_t right;
        bool onDiscard;
        bool winnerSide;
        bool lianJiu;
        bool kaZi;
        std::string text;
        int32_t sum;
    };
    const Case cases[] = {
        {"no bits", 0, true, false, true, true, "", 5},
        {"连六 and 连九 won on a discard", 0xC0, true, true, true, false, "连六:+1  连九:+2  ", 5},
        {"连六 and 连九 self-drawn", 0xC0, false, true, true, false, "连六:+3  连九:+6  ", 5},
        {"连六 and 连九 paid", 0xC0, true, false, true, false, "连六:-1  连九:-2  ", 2},
        {"连九 switch off", 0xC0, true, false, false, false, "", 5},
        {"卡子 self-drawn, switch on", 0x800, false, true, false, true, "卡子:+3  ", 5},
        {"清一色 and 杠开 need no switch", 0x108, false, false, false, false, "清一色:-2  杠开:-2  ", 1},
        {"listed in their fixed order", 0x800 | 0x200 | 0x20 | 0x40, true, true, true, true, "卡子:+1  连六:+1  金勾掉:+2  ", 5},
    };
    for (const Case& c : cases) {
        RoomRules rules = vesho(0);
        rules.lianJiu = c.lianJiu;
        rules.kaZi = c.kaZi;
        // A start of 5 rather than 0 shows that the call adjusts the sum it is given. A payer's
        // items come off it (连六 1 and 连九 2 give 5 - 1 - 2 = 2), while a winner's leave it at 5,
        // even where the text triples them for a self-draw.
        int32_t sum = 5;
        EXPECT_EQ(roundresult::GetCardTypeScoreString(c.onDiscard, c.winnerSide, c.right, sum, rules), c.text) << c.what;
        EXPECT_EQ(sum, c.sum) << c.what;
    }
}

TEST(RoundScoreLines, ASelfDrawnWinWithKaZiChargesEveryOtherChairItsItem) {
    CMD_S_GameEnd end = endWith(2, 0xFFFF);
    end.dwHuKind[2] = 0x800 | 0x03;
    end.lHuScore[2] = 6;
    // A payer's line does not list the item: 卡子 costs 1 and is folded into this -2, which gives
    // -3. The winner's line keeps +6 and the item apart, with the item at 3 x 1.
    for (int chair : {0, 1, 3}) end.lHuScore[chair] = -2;
    RoomRules rules = vesho(1);
    rules.kaZi = true;
    EXPECT_EQ(scoreLine(end, 2, rules).scores, "自摸:+6  卡子:+3  ");
    for (int chair : {0, 1, 3}) {
        roundresult::ChairLine line = scoreLine(end, chair, rules);
        EXPECT_EQ(line.scores, "被自摸:-3  ") << chair;
        EXPECT_FALSE(line.dianPao);
    }
}

TEST(RoundScoreLines, TheDiscarderPaysTheItemsAndCarriesTheMark) {
    CMD_S_GameEnd end = endWith(1, 3);
    end.dwHuKind[1] = 0xC0 | 0x01;
    end.lHuScore[1] = 1;
    end.lHuScore[3] = -1;
    RoomRules on = vesho(0);
    on.lianJiu = true;
    EXPECT_EQ(scoreLine(end, 1, on).scores, "接炮:+1  连六:+1  连九:+2  ");
    roundresult::ChairLine discarder = scoreLine(end, 3, on);
    // The discarder's own -1 and the winner's two items merge into one figure: -1 - 1 - 2 = -4.
    EXPECT_EQ(discarder.scores, "点炮:-4  ");
    EXPECT_TRUE(discarder.dianPao);
    EXPECT_EQ(scoreLine(end, 0, on).scores, "");

    RoomRules off = vesho(0);
    EXPECT_EQ(scoreLine(end, 1, off).scores, "接炮:+1  ");
    EXPECT_EQ(scoreLine(end, 3, off).scores, "点炮:-1  ");
}

TEST(RoundScoreLines, EveryWinnerOfOneDiscardIsPaidByTheDiscarder) {
    CMD_S_GameEnd end = endWith(1, 0);
    // `wHuUser` names chair 1 alone, yet chair 3 must read as a winner too. Chair 3 has no item
    // bit, so the discarder pays the -2 base plus 2 for 清一色, which makes -4.
    end.dwHuKind[1] = 0x100 | 0x01;
    end.dwHuKind[3] = 0x01;
    end.lHuScore[1] = 1;
    end.lHuScore[3] = 1;
    end.lHuScore[0] = -2;
    RoomRules rules = vesho(0);
    EXPECT_EQ(scoreLine(end, 1, rules).scores, "接炮:+1  清一色:+2  ");
    EXPECT_EQ(scoreLine(end, 3, rules).scores, "接炮:+1  ");
    EXPECT_EQ(scoreLine(end, 0, rules).scores, "点炮:-4  ");
}

TEST(RoundScoreLines, PaoChoicesKongAndPaoScoresAreWordedByGameType) {
    struct Case {
        const char* what;
        bool drawn;
        int gameType;
        std::string line;
    };
    const Case cases[] = {
        {"a win, discard mode", false, 0, "跑前下1  跑后下2       杠分:+3  接炮:+2  跑前:+4  跑后:-5  "},
        {"a win, self-draw mode", false, 1, "跑后下1  杠跑下2       杠分:+3  接炮:+2  跑后:+4  杠跑:-5  "},
        {"a drawn round, discard mode", true, 0, "跑前下1  跑后下2       杠分:+3  "},
        {"a drawn round, self-draw mode", true, 1, "跑后下1  杠跑下2       杠分:+3  杠跑:-5  "},
    };
    for (const Case& c : cases) {
        CMD_S_GameEnd end = c.drawn ? endWith(0xFFFF, 0xFFFF) : endWith(0, 2);
        if (!c.drawn) end.dwHuKind[0] = 1;
        end.cbFirstPao[0] = 1;
        end.cbSecondPao[0] = 2;
        // The three kong scores are shown as one total: 2 + 2 - 1 = +3.
        end.lGangScore1[0] = 2;
        end.lGangScore2[0] = 2;
        end.lGangScore3[0] = -1;
        // This and the pao scores are set in the drawn cases as well, where the expected lines
        // drop the hu score and keep just 杠跑 in self-draw mode.
        end.lHuScore[0] = 2;
        end.lFirstPaoScore[0] = 4;
        end.lSecondPaoScore[0] = -5;
        RoomRules qelaro;
        qelaro.gameType = c.gameType;
        EXPECT_EQ(scoreLine(end, 0, qelaro).scores, c.line) << c.what;
    }
}

}  // namespace
