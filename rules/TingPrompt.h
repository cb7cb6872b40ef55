#pragma once
// The computations behind the waiting-tiles prompt: which tiles win after a discard, and the
// ordered list shown for them.
#include <cstdint>
#include <functional>
#include <vector>

#include "rules/GameLogic.h"

namespace rules {

constexpr int TING_PROMPT_SHORT_LIST = 10;

// Copies of a tile not yet seen: 4 - seen, 0 when more than 4 were seen.
int32_t RemainingCopies(int seenCount);

// Flags in result every tile index that wins after discarding one copy of discardCard (0: no
// discard, the hand as it is). A discard the hand does not hold changes nothing.
void TingCardPrompt(const CGameLogic& logic, const CardIndexArray& cardIndex,
                    const tagWeaveItem* weaveItems, uint8_t weaveCount, uint8_t discardCard,
                    tagTingCardResult& result);

// The prompt list: flagged indices upward as (tile, remaining copies, 0), cut at the lowest 10
// unless every one of the 34 tiles is flagged. cardLeft gives the remaining copies of an index.
std::vector<tagTingPromptResult> BuildTingPromptList(
    const tagTingCardResult& result, const std::function<int32_t(uint8_t cardIndex)>& cardLeft);

}  // namespace rules
