#pragma once
// The order in which wild tiles are tried as other tiles: one to three wilds, nested loops over
// the tile indices, skipping the suit a hand must lack and every tile for which a wild is of no
// use (see isWorthSubstituting). Both the search that reports a split and the fallback of the fast
// win decision walk exactly this order.
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

// True when a wild tile as this index could join a tile already held: rank 2-8 needs a tile at the
// index or a neighbour, rank 1 the index or the one above, rank 9 and honours the index itself.
bool isWorthSubstituting(uint8_t index, const uint8_t* counts);

// First index of the suit skipped for a missing-suit code (5, 6, 7), else -1.
inline int skippedSuitStart(uint8_t queYiSeCode) {
    return queYiSeCode >= 5 && queYiSeCode <= 7 ? (queYiSeCode - 5) * 9 : -1;
}

// Calls tryOne(counts, substitutes) for each substitution in order, counts raised by the wilds'
// stand-in tiles and the magic tiles themselves removed; stops when tryOne returns true. Returns
// whether it stopped. More than three wilds are never substituted.
template <typename TryOne>
bool forEachSubstitution(const CardIndexArray& counts, uint8_t magicIndex, uint8_t queYiSeCode,
                         TryOne&& tryOne) {
    CardIndexArray work = counts;
    int wilds = 0;
    if (magicIndex < MAX_CARD_KIND) {
        wilds = work[magicIndex];
        work[magicIndex] = 0;
    }
    bool allWild = true;
    for (uint8_t c : work) allWild = allWild && c == 0;
    const int skip = skippedSuitStart(queYiSeCode);
    auto next = [skip](int index) {
        ++index;
        return index == skip ? index + 9 : index;
    };
    auto first = [skip](int from) { return from == skip ? from + 9 : from; };
    uint8_t subs[4] = {};
    auto raise = [&work](int index, int by) {
        work[index] = static_cast<uint8_t>(work[index] + by);
    };

    if (wilds == 0) return tryOne(work, subs);
    if (wilds == 1) {
        for (int j = first(0); j < MAX_CARD_KIND; j = next(j)) {
            if (!isWorthSubstituting(static_cast<uint8_t>(j), work.data())) continue;
            raise(j, 1);
            subs[0] = static_cast<uint8_t>(j);
            const bool stop = tryOne(work, subs);
            raise(j, -1);
            if (stop) return true;
        }
        return false;
    }
    if (wilds == 2) {
        for (int j = first(0); j < MAX_CARD_KIND; j = next(j)) {
            if (!allWild && !isWorthSubstituting(static_cast<uint8_t>(j), work.data())) continue;
            raise(j, 1);
            for (int k = first(0); k < MAX_CARD_KIND; k = next(k)) {
                if (!isWorthSubstituting(static_cast<uint8_t>(k), work.data())) continue;
                raise(k, 1);
                subs[0] = static_cast<uint8_t>(j);
                subs[1] = static_cast<uint8_t>(k);
                const bool stop = tryOne(work, subs);
                raise(k, -1);
                if (stop) return true;
            }
            raise(j, -1);
        }
        return false;
    }
    if (wilds == 3) {
        for (int j = first(0); j < MAX_CARD_KIND; j = next(j)) {
            if (!allWild && !isWorthSubstituting(static_cast<uint8_t>(j), work.data())) continue;
            raise(j, 1);
            for (int k = first(j); k < MAX_CARD_KIND; k = next(k)) {
                if (!isWorthSubstituting(static_cast<uint8_t>(k), work.data())) continue;
                raise(k, 1);
                for (int l = first(k); l < MAX_CARD_KIND; l = next(l)) {
                    if (!isWorthSubstituting(static_cast<uint8_t>(l), work.data())) continue;
                    raise(l, 1);
                    subs[0] = static_cast<uint8_t>(j);
                    subs[1] = static_cast<uint8_t>(k);
                    subs[2] = static_cast<uint8_t>(l);
                    const bool stop = tryOne(work, subs);
                    raise(l, -1);
                    if (stop) return true;
                }
                raise(k, -1);
            }
            raise(j, -1);
        }
    }
    return false;
}

}  // namespace rules::detail
