/*
 * Picks a discard in two stages and decides whether a peng pays. If some discard leaves the hand
 * ready, the allowed one with the most winning copies left is taken. Otherwise each candidate is
 * removed from a count table in turn and judged by distance, then by improving draws, then by tile
 * value. The peng decision uses the same distance, once for the hand as it stands and once for the
 * hand with the new meld and its best discard.
 */
#include "apps/tavuan/RobotDiscard.h"

#include <algorithm>
#include <map>

#include "gametable/LocalHandAnalysis.h"
#include "rules/GameLogic.h"
#include "rules/ReadyDistance.h"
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
    // The tile's own copy does not count. A 5 held once beside a 4 and a 7 of its suit scores 0 +
    // 2 + 1 = 3, as much as a bare pair.
    int value = 3 * (held(card) - 1);
    if (!isHonour(card)) {
        int rank = card & 0x0F;
        for (int offset : {-2, -1, 1, 2}) {
            int neighbour = rank + offset;
            // Suits have no neighbours below 1 or above 9, and a rank outside that range would
            // spoil the packed code.
            if (neighbour < 1 || neighbour > 9) continue;
            value += (std::abs(offset) == 1 ? 2 : 1) * held((card & 0xF0) | neighbour);
        }
    }
    if (isTerminal(card)) value -= 1;
    return value;
}

// What a discard leaves: how far the hand is from ready, and how many unseen tiles would bring it
// one step closer (more is better among discards of the same distance).
struct DiscardOutlook {
    int distance = rules::kNeverReady;
    int32_t closerDraws = 0;
};

DiscardOutlook outlookAfter(const rules::CGameLogic& logic, rules::CardIndexArray counts, uint8_t discard,
                            const RobotHand& hand) {
    const auto meldCount = static_cast<uint8_t>(hand.melds.size());
    // The table came by value, so taking the tile out leaves the caller's copy alone.
    --counts[rules::tiles::toIndex(discard)];
    DiscardOutlook outlook;
    outlook.distance = rules::ReadyDistance(logic, counts, hand.melds.data(), meldCount);
    // There is no distance to improve on here, so the draw count stays 0.
    if (outlook.distance == rules::kNeverReady) return outlook;
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) {
        // With four copies in the hand there is no fifth to draw.
        if (counts[index] >= 4) continue;
        const int32_t left = hand.cardLeft ? hand.cardLeft(index) : 1;
        if (left <= 0) continue;
        ++counts[index];
        if (rules::ReadyDistance(logic, counts, hand.melds.data(), meldCount) < outlook.distance) {
            // Each improving kind weighs as many copies as are unseen: kinds with 3 and 2 left add
            // up to 5.
            outlook.closerDraws += left;
        }
        --counts[index];
    }
    return outlook;
}

}  // namespace

uint8_t chooseRobotDiscard(const RobotHand& hand, const std::vector<uint8_t>& allowed) {
    std::vector<uint8_t> candidates;
    for (uint8_t card : hand.tiles) {
        if (allowed.empty() || std::find(allowed.begin(), allowed.end(), card) != allowed.end()) {
            // A tile held twice is judged once, since discarding either copy leaves the same hand.
            if (std::find(candidates.begin(), candidates.end(), card) == candidates.end()) candidates.push_back(card);
        }
    }
    if (candidates.empty()) return 0;
    static const uint16_t kNoRule[rules::TABLE_RULE_WORDS] = {};
    LocalHandAnalysis analysis(hand.tiles, hand.melds, hand.tableRule ? hand.tableRule : kNoRule, hand.magicCard);

    rules::tagTingCardResult ready;
    if (analysis.readyDiscards(ready)) {
        uint8_t best = 0;
        // Starting below zero lets a ready discard win even when no winning copy is left.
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
        // Nothing was chosen if the discards that keep the hand ready are not among the allowed
        // ones; the search below then takes over.
        if (best != 0) return best;
    }

    // Not ready yet: the discard that leaves the hand closest to ready, then the one most unseen
    // tiles improve, then the tile worth least by the tile-value rule.
    rules::CGameLogic logic;
    rules::ConfigureForTable(logic, hand.tableRule ? hand.tableRule : kNoRule, hand.magicCard);
    rules::CardIndexArray indexCounts{};
    for (uint8_t card : hand.tiles) {
        if (rules::tiles::toIndex(card) < rules::MAX_INDEX) ++indexCounts[rules::tiles::toIndex(card)];
    }
    std::map<uint8_t, int> counts;
    for (uint8_t card : hand.tiles) ++counts[card];
    auto rank = [](uint8_t c) { return isHonour(c) ? 0 : isTerminal(c) ? 1 : 2; };
    uint8_t best = 0;
    DiscardOutlook bestOutlook;
    int bestValue = 0;
    for (uint8_t card : candidates) {
        if (card == hand.magicCard && candidates.size() > 1) continue;
        if (rules::tiles::toIndex(card) >= rules::MAX_CARD_KIND) continue;
        const DiscardOutlook outlook = outlookAfter(logic, indexCounts, card, hand);
        const int value = keepValue(card, counts);
        // The first candidate scored is taken as it is, as there is nothing yet to compare it
        // with.
        bool better = best == 0 || outlook.distance < bestOutlook.distance;
        if (!better && outlook.distance == bestOutlook.distance) {
            better = outlook.closerDraws > bestOutlook.closerDraws ||
                     (outlook.closerDraws == bestOutlook.closerDraws &&
                      (value < bestValue ||
                       // Equal worth: honours before terminals before the rest, higher values first.
                       (value == bestValue && (rank(card) < rank(best) || (rank(card) == rank(best) && card > best)))));
        }
        if (better) {
            best = card;
            bestOutlook = outlook;
            bestValue = value;
        }
    }
    // Applies when the loop passed over all the candidates, for example because their codes lie
    // outside the table of kinds.
    if (best == 0 && !candidates.empty()) best = candidates.front();
    return best;
}

bool robotTakesPeng(const RobotHand& hand, uint8_t tile) {
    const uint8_t pengIndex = rules::tiles::toIndex(tile);
    if (pengIndex >= rules::MAX_CARD_KIND) return false;
    static const uint16_t kNoRule[rules::TABLE_RULE_WORDS] = {};
    rules::CGameLogic logic;
    rules::ConfigureForTable(logic, hand.tableRule ? hand.tableRule : kNoRule, hand.magicCard);
    rules::CardIndexArray counts{};
    for (uint8_t card : hand.tiles) {
        if (rules::tiles::toIndex(card) < rules::MAX_CARD_KIND) ++counts[rules::tiles::toIndex(card)];
    }
    if (counts[pengIndex] < 2) return false;
    const int passing = rules::ReadyDistance(logic, counts, hand.melds.data(), static_cast<uint8_t>(hand.melds.size()));

    std::vector<rules::tagWeaveItem> melds = hand.melds;
    rules::tagWeaveItem peng;
    peng.wKindOfWeave = rules::ACT_PENG;
    peng.cbCenterCard = tile;
    melds.push_back(peng);
    // The third tile of the meld is the offered one, so two leave the hand: 13 tiles become 11,
    // and the discard tried below makes 10 beside the new meld.
    counts[pengIndex] -= 2;
    int taking = rules::kNeverReady;
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) {
        if (counts[index] == 0) continue;
        --counts[index];
        taking = std::min(taking, rules::ReadyDistance(logic, counts, melds.data(), static_cast<uint8_t>(melds.size())));
        ++counts[index];
    }
    return taking < passing;
}

}  // namespace runner
