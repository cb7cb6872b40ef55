#pragma once
// The four-melds-and-a-pair search over candidate melds, in the order that decides which split is
// reported first: candidates by index (peng, then chows, then the dragon run), combinations in
// lexicographic order, the first success wins.
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

struct MeldCandidate {
    uint8_t kind;    // ACT_PENG, ACT_LEFT or ACT_DRAGONS
    uint8_t first;   // index of the lowest tile
    uint8_t centre;  // what a split records for it: the index for a peng, else the tile value
};

// Enough for any hand of at most 14 tiles, the only hands that are searched.
constexpr int MAX_MELD_CANDIDATES = 82;

// Number of tiles of each dragon index (31, 32, 33) that the substitution list stands in for.
struct DragonStandIns {
    int count[3] = {};
};
DragonStandIns dragonStandIns(const uint8_t substitutes[4]);

int buildMeldCandidates(const CardIndexArray& counts, const DragonStandIns& standIns, int cityType,
                        MeldCandidate out[MAX_MELD_CANDIDATES]);

// Needed melds for a hand of this size, or -1 when no split into melds and a pair is possible.
int neededMelds(const CardIndexArray& counts, uint8_t weaveCount);
int neededMeldsForSize(int total, uint8_t weaveCount);

struct FoundSplit {
    int meldCount = 0;
    MeldCandidate melds[MAX_WEAVE] = {};
    uint8_t eyeIndex = 0;
};

// The first split in search order, if any.
bool findFirstSplit(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                    int cityType, FoundSplit& found);

}  // namespace rules::detail
