#pragma once
// How every caller sets up the rules engine for the local hand at a table.
#include <cstdint>
#include <vector>

#include "rules/GameLogic.h"

namespace rules {

constexpr int TABLE_RULE_WORDS = 8;

// Rules of the room from its eight-word table rule (word 0 city type, low byte of word 3 the
// missing-suit option, low byte of word 5 the "大将抹" option) and the table's magic tile (0: none).
void ConfigureForTable(CGameLogic& logic, const uint16_t tableRule[TABLE_RULE_WORDS], uint8_t magicCard);

// Melds rebuilt from the tile values shown in a player's meld area: a value shown three times is a
// peng, four times a gang, in index order, at most MAX_WEAVE. Returns the meld count.
uint8_t RebuildWeaveItems(const std::vector<uint8_t>& shownTiles, tagWeaveItem weaveItems[MAX_WEAVE]);

}  // namespace rules
