#pragma once
// The sound numbers the table plays: common sounds (chair 0xFFFF) and what a player says, in the
// speaker's voice (the sound tables, table/SoundEffect*_c.tbl).
#include <cstdint>

namespace tablesound {

// Spoken: operations and the win.
constexpr int kGang = 0;
constexpr int kHu = 2;
constexpr int kPeng = 5;
constexpr int kTing = 51;
// Common: the start, the dice, a drawn round, the self-drawn or discard loss, the deal, a
// selected tile, buttons.
constexpr int kGameStart = 7;
constexpr int kDice = 3;
constexpr int kDrawnRound = 4;
constexpr int kDianPao = 5;
constexpr int kButton = 15;
constexpr int kCheckBox = 17;

// The spoken name of a discarded tile: 11 + rank for the first suit, 20 + rank for the second,
// 29 + rank for the third, 51 + rank for the honours; -1 for a value that is no tile.
int tileVoice(uint8_t card);

}  // namespace tablesound
