#pragma once
// Fast answers to "does this hand split into melds and a pair", equal to what the candidate search
// and the wild-tile substitution order find, without walking every combination. Hands are split
// suit by suit: chows never cross a suit, honours only form pengs (and, under the Vesho rules, the
// dragon run), so each suit block is decided on its own and the blocks are combined.
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

// The candidate search on a fresh result list succeeds for these counts and substitutes.
bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType);

// The search with the magic tile substituted (no magic tile: the plain search) succeeds.
bool winsByMelds(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                 uint8_t queYiSeCode);

}  // namespace rules::detail
