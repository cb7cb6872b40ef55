/*
 * Keeps one counter per tile index, raised by the tiles the caller reports, and derives the copies
 * still unseen from it through rules::RemainingCopies.
 */
#include "gametable/SeenTileCounter.h"

#include "rules/GameLogic.h"
#include "rules/TingPrompt.h"

namespace {
constexpr uint8_t kCopies = 4;
}

void SeenTileCounter::CutCard(uint8_t card) {
    if (!rules::CGameLogic::IsValidCard(card)) return;
    uint8_t& count = counts_[rules::CGameLogic::SwitchToCardIndex(card)];
    // Stops at 255, since one more would wrap the byte to 0 and make the tile look unseen.
    if (count < 255) ++count;
}

void SeenTileCounter::CutCards(const uint8_t* cards, int count) {
    for (int i = 0; i < count && cards[i] != 0; ++i) CutCard(cards[i]);
}

void SeenTileCounter::CutPengCards(uint8_t card, int k) {
    if (!rules::CGameLogic::IsValidCard(card)) return;
    // Sets the count instead of adding to it: 2 seen and k = 4 give 4, not 6.
    if (k >= kCopies) {
        counts_[rules::CGameLogic::SwitchToCardIndex(card)] = kCopies;
        return;
    }
    for (int i = 0; i < k; ++i) CutCard(card);
}

int SeenTileCounter::seenCount(uint8_t cardIndex) const {
    return cardIndex < counts_.size() ? counts_[cardIndex] : 0;
}

int32_t SeenTileCounter::GetCardLeft(uint8_t cardIndex) const { return rules::RemainingCopies(seenCount(cardIndex)); }
