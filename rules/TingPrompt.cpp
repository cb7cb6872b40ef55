/*
 * Works in two steps: the engine flags the winning tiles for the hand left after a discard, and
 * the list builder reads those flags back in index order.
 */
#include "rules/TingPrompt.h"

namespace rules {

int32_t RemainingCopies(int seenCount) { return seenCount > 4 ? 0 : 4 - seenCount; }

void TingCardPrompt(const CGameLogic& logic, const CardIndexArray& cardIndex,
                    const tagWeaveItem* weaveItems, uint8_t weaveCount, uint8_t discardCard,
                    tagTingCardResult& result) {
    // The discard is taken from a copy, so the caller's counts stay intact.
    CardIndexArray hand = cardIndex;
    if (discardCard != 0) CGameLogic::RemoveCard(hand, discardCard);
    logic.AnalyseTingCard2(hand, weaveItems, weaveCount, result);
}

std::vector<tagTingPromptResult> BuildTingPromptList(
    const tagTingCardResult& result, const std::function<int32_t(uint8_t cardIndex)>& cardLeft) {
    int flagged = 0;
    for (bool flag : result.bCardFlag) flagged += flag ? 1 : 0;
    std::vector<tagTingPromptResult> list;
    for (uint8_t i = 0; i < MAX_INDEX; ++i) {
        if (!result.bCardFlag[i]) continue;
        list.push_back(tagTingPromptResult{CGameLogic::SwitchToCardData(i), cardLeft(i), 0});
        // With 12 flags the loop ends at the tenth entry; with 34 it runs on and lists them all.
        if (static_cast<int>(list.size()) >= TING_PROMPT_SHORT_LIST && flagged < MAX_CARD_KIND) break;
    }
    return list;
}

}  // namespace rules
