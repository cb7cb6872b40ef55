#include "apps/tavuan/RobotDiscard.h"

#include <algorithm>
#include <map>

#include "gametable/LocalHandAnalysis.h"
#include "rules/GameLogic.h"
#include "rules/TileCodes.h"

namespace runner {
namespace {

bool isHonour(uint8_t card) { return (card >> 4) == 3; }
bool isTerminal(uint8_t card) { return !isHonour(card) && ((card & 0x0F) == 1 || (card & 0x0F) == 9); }

// How much a tile is worth keeping: copies held, and suit neighbours one and two apart.
int keepValue(uint8_t card, const std::map<uint8_t, int>& counts) {
    auto held = [&counts](int value) {
        auto found = counts.find(static_cast<uint8_t>(value));
        return found == counts.end() ? 0 : found->second;
    };
    int value = 3 * (held(card) - 1);
    if (!isHonour(card)) {
        int rank = card & 0x0F;
        for (int offset : {-2, -1, 1, 2}) {
            int neighbour = rank + offset;
            if (neighbour < 1 || neighbour > 9) continue;
            value += (std::abs(offset) == 1 ? 2 : 1) * held((card & 0xF0) | neighbour);
        }
    }
    if (isTerminal(card)) value -= 1;
    return value;
}

}  // namespace

uint8_t chooseRobotDiscard(const RobotHand& hand, const std::vector<uint8_t>& allowed) {
    std::vector<uint8_t> candidates;
    for (uint8_t card : hand.tiles) {
        if (allowed.empty() || std::find(allowed.begin(), allowed.end(), card) != allowed.end()) {
            if (std::find(candidates.begin(), candidates.end(), card) == candidates.end()) candidates.push_back(card);
        }
    }
    if (candidates.empty()) return 0;
    static const uint16_t kNoRule[rules::TABLE_RULE_WORDS] = {};
    LocalHandAnalysis analysis(hand.tiles, hand.melds, hand.tableRule ? hand.tableRule : kNoRule, hand.magicCard);

    rules::tagTingCardResult ready;
    if (analysis.readyDiscards(ready)) {
        uint8_t best = 0;
        int32_t bestLeft = -1;
        for (uint8_t card : candidates) {
            uint8_t index = rules::tiles::toIndex(card);
            if (index >= rules::MAX_INDEX || !ready.bCardFlag[index]) continue;
            rules::tagTingCardResult wins;
            analysis.winningTilesAfter(card, wins);
            int32_t left = 0;
            for (uint8_t i = 0; i < 34; ++i) {
                if (wins.bCardFlag[i]) left += hand.cardLeft ? hand.cardLeft(i) : 1;
            }
            if (left > bestLeft) {
                bestLeft = left;
                best = card;
            }
        }
        if (best != 0) return best;
    }

    std::map<uint8_t, int> counts;
    for (uint8_t card : hand.tiles) ++counts[card];
    uint8_t best = 0;
    int bestValue = 0;
    for (uint8_t card : candidates) {
        if (card == hand.magicCard && candidates.size() > 1) continue;
        int value = keepValue(card, counts);
        // Equal worth: honours before terminals before the rest, higher values first.
        auto rank = [](uint8_t c) { return isHonour(c) ? 0 : isTerminal(c) ? 1 : 2; };
        if (best == 0 || value < bestValue ||
            (value == bestValue && (rank(card) < rank(best) || (rank(card) == rank(best) && card > best)))) {
            best = card;
            bestValue = value;
        }
    }
    return best;
}

}  // namespace runner
