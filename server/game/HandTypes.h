#pragma once
// The hand-type bits of a winning hand (the dwHuKind word of the round result) and the value of
// the scored items. The bits from 0x08 up are the items the client names on the round result;
// the low bits are this server's own marks.
#include <cstdint>
#include <vector>

#include "rules/RuleRecords.h"
#include "server/game/HandShapes.h"
#include "server/game/TableRule.h"

namespace server::game {

constexpr uint32_t kHuWin = 0x0001;         // set for every winner
constexpr uint32_t kHuSelfDrawn = 0x0002;
constexpr uint32_t kHuSevenPairs = 0x0004;
constexpr uint32_t kHuGangKai = 0x0008;     // 杠开: self-drawn on a kong's replacement tile
constexpr uint32_t kHuFourMagic = 0x0010;
constexpr uint32_t kHuDaJiangMo = 0x0020;   // 大将抹: the pair is a 2, 5 or 8
constexpr uint32_t kHuLianLiu = 0x0040;     // 连六: two runs making six in a row in one suit
constexpr uint32_t kHuLianJiu = 0x0080;     // 连九: 1-9 of one suit as three runs
constexpr uint32_t kHuQingYiSe = 0x0100;    // 清一色: one numbered suit only
constexpr uint32_t kHuJinGouDiao = 0x0200;  // 金勾掉: four melds laid down, won on the pair
constexpr uint32_t kHuBanBanGao = 0x0400;   // 般般高: two identical runs
constexpr uint32_t kHuKaZi = 0x0800;        // 卡子: won on the middle tile of a run

// The value one paying chair pays for each item bit (the winner collects it from each payer).
int itemValue(uint32_t bit);
// Sum of the values of every item bit set.
int itemsValue(uint32_t bits);

struct WinContext {
    const TableRule& rule;
    uint8_t magicTile = 0;  // 0: none
    Counts hand{};          // the winner's concealed tiles including the winning tile
    std::vector<rules::tagWeaveItem> melds;
    uint8_t winTile = 0;
    bool selfDrawn = false;
    bool afterKong = false;
    uint32_t chiHuKind = rules::HU_KIND_NORMAL;  // from the win test
};

// The item bits a win earns: only under the Vesho rules, each gated by its room switch where the
// room has one; the best-valued reading of the hand (and of its wild tiles) counts.
uint32_t veshoItems(const WinContext& win);

// Every bit of the winner's dwHuKind word.
uint32_t huKindBits(const WinContext& win);

}  // namespace server::game
