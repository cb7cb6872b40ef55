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

namespace combining {

// Sets of wild counts 0-3 as one bit a lane of four bits, so that multiplying two of them counts
// every way of summing one count from each (at most four ways a lane, which never carries).
constexpr uint32_t LANES = 0x1111;

constexpr uint32_t spread(unsigned mask) {
    return (mask & 1u) | (mask & 2u) << 3 | (mask & 4u) << 6 | (mask & 8u) << 9;
}

// Back to one bit a lane: a lane is reached when any way led there. Sums above three drop out.
constexpr uint32_t reached(uint32_t ways) { return (ways | ways >> 1 | ways >> 2 | ways >> 3) & LANES; }

// A block's wild mask by its size modulo 3, split into the counts that leave it melds only (low
// half) and those that leave it melds and the pair (high half): 3n tiles take no pair, 3n + 2 do.
struct BlockWays {
    uint32_t of[3][16];
};

constexpr BlockWays makeBlockWays() {
    constexpr unsigned MELDS_ONLY[3] = {0b1001, 0b0100, 0b0010};
    constexpr unsigned WITH_PAIR[3] = {0b0100, 0b0010, 0b1001};
    BlockWays ways{};
    for (int residue = 0; residue < 3; ++residue) {
        for (unsigned mask = 0; mask < 16; ++mask) {
            ways.of[residue][mask] = spread(mask & MELDS_ONLY[residue]) | spread(mask & WITH_PAIR[residue]) << 16;
        }
    }
    return ways;
}

constexpr BlockWays BLOCK_WAYS = makeBlockWays();

}  // namespace combining

// Whether blocks with these wild masks and sizes (tiles held, wilds not counted) use exactly all
// wilds with exactly one pair among them.
inline bool combineBlocks(const uint8_t masks[BLOCKS], const int sizes[BLOCKS], int wilds) {
    using namespace combining;
    uint32_t withoutPair = 1;
    uint32_t withPair = 0;
    for (int b = 0; b < BLOCKS; ++b) {
        const uint32_t ways = BLOCK_WAYS.of[sizes[b] % 3][masks[b] & 0x0F];
        const uint32_t melds = ways & 0xFFFF;
        const uint32_t pair = ways >> 16;
        withPair = reached(withPair * melds + withoutPair * pair);
        withoutPair = reached(withoutPair * melds);
    }
    return wilds <= 3 && (withPair >> (4 * wilds) & 1) != 0;
}

// Dragon runs open to a hand: the fewest of any dragon held as itself.
int dragonRuns(const CardIndexArray& counts, const int standIns[3]);

// The candidate search on a fresh result list succeeds for these counts and substitutes.
bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType);

// A hand needing no meld (two tiles): whether the substitution order makes it a pair.
bool lonePairWins(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                  uint8_t queYiSeCode);

}  // namespace rules::detail
