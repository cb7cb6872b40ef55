#pragma once
// The eight-word rule of a private table and what the game derives from it.
#include <cstdint>

namespace server::game {

struct TableRule {
    uint16_t wGameCity = 0;   // 0 Qelaro rules, 1 Vesho rules
    uint16_t wPlayCount = 4;  // rounds in the match
    uint16_t wGameType = 0;   // 0 wins on a discard allowed, 1 self-drawn wins only (with the wild tile)
    uint16_t wQueMen = 0;     // 缺门: a winning hand lacks at least one numbered suit
    uint16_t wKaZi = 0;       // 卡子 item (Vesho rules only)
    uint16_t wDaJiangMo = 0;  // 大将抹 item (Vesho rules only)
    uint16_t wLianJiu = 0;    // 连六 / 连九 items (Vesho rules only)
    uint16_t wBanBanGao = 0;  // 般般高 item (Vesho rules only)

    bool qelaro() const { return wGameCity == 0; }
    bool selfDrawOnly() const { return wGameType != 0; }
    // The wild tile belongs to the self-draw play mode.
    bool hasMagicTile() const { return wGameType != 0; }
    bool discardWinsAllowed() const { return wGameType == 0; }
    // Not under the Qelaro rules with self-draw and the wild tile.
    bool tingAllowed() const { return wGameType == 0 || wGameCity == 1; }
    // The pao side bets belong to the Qelaro rules.
    bool hasPaoStage() const { return wGameCity == 0; }
    // Highest value of the second pao row: "跑后" offers 0-2, the kong row of self-draw 0-1.
    uint8_t secondPaoMax() const { return wGameType == 0 ? 2 : 1; }
    static constexpr uint8_t firstPaoMax() { return 2; }
};

// A rule as a client may send it: the city type picks which option words count (the Vesho
// options are zero under the Qelaro rules); none when a word is out of range.
bool normaliseRule(TableRule& rule);

}  // namespace server::game
