#pragma once
// The score breakdown lines of the round result: for each chair the pao choices, the kong score,
// the hu line and the pao scores, and under the Vesho rules the winner's hand-type items. The
// game server scores the round; this only words what it sent, adding the items' part to the
// payers' hu scores. Pure: no engine, no screen.
#include <array>
#include <cstdint>
#include <string>

#include "net/protocol/records/RoomServerRecords.h"

namespace roundresult {

constexpr uint16_t kNoChair = 0xFFFF;

// What the lines depend on besides the round-end message: the room's rule variant, play mode and
// switches (all 0 without table information).
struct RoomRules {
    int cityType = 0;  // 0 the Qelaro rules, 1 the Vesho rules
    int gameType = 0;  // 0 wins on a discard, otherwise self-drawn wins
    bool kaZi = false;
    bool daJiangMo = false;
    bool lianJiu = false;
    bool banBanGao = false;
};

// The hand-type items of one side for the hu right bits `right`, in their fixed order: the
// winner's texts ("卡子:+1  ", or +3 when self-drawn), or for a paying side the same items as
// "卡子:-1  " with each item's value taken off `sum`. A right word of 0 gives "" and keeps `sum`.
std::string GetCardTypeScoreString(bool onDiscard, bool winnerSide, uint32_t right, int32_t& sum,
                                   const RoomRules& rules);

struct ChairLine {
    std::string scores;     // "TxtScores"
    bool dianPao = false;   // the discarder's "点炮" line was written
};

// Whether the round was won on a discard: a provider that is not the winner.
bool wonOnDiscard(const CMD_S_GameEnd& end);
// Whether the chair won (its hu right bits are not 0).
bool isWinner(const CMD_S_GameEnd& end, int chair);

ChairLine scoreLine(const CMD_S_GameEnd& end, int chair, const RoomRules& rules);

}  // namespace roundresult
