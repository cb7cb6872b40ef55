/*
 * Turns a round-end record into one chair's score text, using nothing but the record and the room
 * rules. scoreLine appends the parts in display order and decides whether the chair won, pays or
 * is not involved. GetCardTypeScoreString serves both sides: a winner uses its text, a payer only
 * the amount it takes off sum.
 */
#include "results/RoundScoreLines.h"

#include <cstdio>

namespace roundresult {
namespace {

// One scoring item: bit is looked up in a winner's dwHuKind, and roomSwitch points to the
// RoomRules member that can turn the item off.
struct HandTypeItem {
    uint32_t bit;
    const char* name;
    int value;  // on a discard; three times as much when self-drawn
    bool RoomRules::*roomSwitch;  // null: always counted
};

// The order in which the items are listed.
constexpr HandTypeItem kItems[] = {
    {0x800, "卡子", 1, &RoomRules::kaZi},     {0x40, "连六", 1, &RoomRules::lianJiu},
    {0x80, "连九", 2, &RoomRules::lianJiu},   {0x400, "般般高", 2, &RoomRules::banBanGao},
    {0x20, "大将抹", 1, &RoomRules::daJiangMo}, {0x100, "清一色", 2, nullptr},
    {0x200, "金勾掉", 2, nullptr},            {0x08, "杠开", 2, nullptr},
};
constexpr int kSelfDrawnFactor = 3;

std::string format(const char* pattern, int32_t value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, static_cast<int>(value));
    return text;
}

// "name:+v  " for a positive value, "name:v  " for a negative one, nothing for 0.
std::string signedPart(const char* name, int32_t value) {
    if (value == 0) return "";
    return std::string(name) + format(value > 0 ? ":+%d  " : ":%d  ", value);
}

}  // namespace

// With right 0x840 and both room switches on, a winner on a discard gets "卡子:+1  连六:+1  ", or +3
// each when self-drawn, and sum is left alone. For a payer sum falls by 2 in either case, as the
// factor of three applies to the winner's text only.
std::string GetCardTypeScoreString(bool onDiscard, bool winnerSide, uint32_t right, int32_t& sum,
                                   const RoomRules& rules) {
    std::string text;
    if (right == 0) return text;
    for (const HandTypeItem& item : kItems) {
        if ((right & item.bit) == 0) continue;
        if (item.roomSwitch != nullptr && !(rules.*item.roomSwitch)) continue;
        if (winnerSide) {
            int value = onDiscard ? item.value : item.value * kSelfDrawnFactor;
            text += std::string(item.name) + format(":+%d  ", value);
        } else {
            text += std::string(item.name) + format(":-%d  ", item.value);
            sum -= item.value;
        }
    }
    return text;
}

// A provider equal to wHuUser, or none at all, means a self-drawn win.
bool wonOnDiscard(const CMD_S_GameEnd& end) {
    return end.wProvideUser != kNoChair && end.wProvideUser != end.wHuUser;
}

bool isWinner(const CMD_S_GameEnd& end, int chair) {
    return chair >= 0 && chair < GAME_PLAYER && end.dwHuKind[chair] != 0;
}

ChairLine scoreLine(const CMD_S_GameEnd& end, int chair, const RoomRules& rules) {
    ChairLine line;
    if (chair < 0 || chair >= GAME_PLAYER) return line;
    const bool pointsToChoices = rules.gameType == 0;
    if (rules.cityType == 0) {
        line.scores += format(pointsToChoices ? "跑前下%d  " : "跑后下%d  ", end.cbFirstPao[chair]);
        line.scores += format(pointsToChoices ? "跑后下%d       " : "杠跑下%d       ", end.cbSecondPao[chair]);
    }
    line.scores += signedPart("杠分", end.lGangScore1[chair] + end.lGangScore2[chair] + end.lGangScore3[chair]);

    const bool hasWinner = end.wHuUser != kNoChair;
    // Without a winner there is no win or payment to list, so the line ends here.
    if (!hasWinner) {
        if (rules.gameType != 0) line.scores += signedPart("杠跑", end.lSecondPaoScore[chair]);
        return line;
    }

    const bool onDiscard = wonOnDiscard(end);
    // For other city types sum stays 0 and the payer's amount below is lHuScore alone.
    const bool itemsCount = rules.cityType == 1;
    const int32_t huScore = end.lHuScore[chair];
    int32_t sum = 0;
    std::string items;
    // Every winner of the round names its own items; the discarder, or on a self-drawn win every
    // other chair, pays each winner's items.
    if (isWinner(end, chair)) {
        if (itemsCount) items = GetCardTypeScoreString(onDiscard, true, static_cast<uint32_t>(end.dwHuKind[chair]), sum, rules);
        if (huScore != 0) line.scores += format(onDiscard ? "接炮:+%d  " : "自摸:+%d  ", huScore);
    } else if (onDiscard ? chair == end.wProvideUser : true) {
        if (itemsCount) {
            for (int winner = 0; winner < GAME_PLAYER; ++winner) {
                if (isWinner(end, winner)) {
                    // The returned text is dropped on purpose; the call is made for sum, which
                    // adds up over all winners.
                    GetCardTypeScoreString(onDiscard, false, static_cast<uint32_t>(end.dwHuKind[winner]), sum, rules);
                }
            }
        }
        if (huScore != 0) {
            // sum is 0 or negative, so a lHuScore of -5 with items worth 2 reads "点炮:-7".
            line.scores += format(onDiscard ? "点炮:%d  " : "被自摸:%d  ", huScore + sum);
            line.dianPao = onDiscard;
        }
    }

    const char* first = pointsToChoices ? "跑前" : "跑后";
    const char* second = pointsToChoices ? "跑后" : "杠跑";
    line.scores += signedPart(first, end.lFirstPaoScore[chair]);
    line.scores += signedPart(second, end.lSecondPaoScore[chair]);
    // Still empty unless this chair won, so payers see the items only within their amount.
    line.scores += items;
    return line;
}

}  // namespace roundresult
