#pragma once
// Answers to "does this hand split into melds and a pair", equal to what the candidate search
// and the wild-tile substitution order find, without walking every combination. Hands are split
// suit by suit: chows never cross a suit, honours only form pengs (and, under the Vesho rules, the
// dragon run), so each block is decided on its own and the blocks are combined. Blocks held as in
// a real hand come from the precomputed tables; these direct searches cover the rest (a fifth
// copy of a tile, counts where no tile exists).
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

constexpr int SUIT_SIZE = 9;
constexpr int HONOUR_START = 27;
constexpr int HONOUR_SIZE = MAX_INDEX - HONOUR_START;  // 27-41; 34-41 only ever hold garbage
constexpr int BLOCKS = 4;                              // three numbered suits and the honours

// Bit w of a block's wild mask: the block forms melds (and the pair where its size calls for one)
// with w wilds. Searched directly for w up to handWilds; with three wilds in the hand they go in
// ascending order.
uint8_t searchSuitWildMask(const uint8_t* suit, int handWilds);
uint8_t searchHonourWildMask(const uint8_t* honours, int handWilds, int cityType, int maxRuns);

// Whether blocks with these wild masks and sizes (tiles held, wilds not counted) use exactly all
// wilds with exactly one pair among them.
bool combineBlocks(const uint8_t masks[BLOCKS], const int sizes[BLOCKS], int wilds);

// Dragon runs open to a hand: the fewest of any dragon held as itself.
int dragonRuns(const CardIndexArray& counts, const int standIns[3]);

// The candidate search on a fresh result list succeeds for these counts and substitutes.
bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType);

// A hand needing no meld (two tiles): whether the substitution order makes it a pair.
bool lonePairWins(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                  uint8_t queYiSeCode);

}  // namespace rules::detail
