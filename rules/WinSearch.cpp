#include "rules/WinSearch.h"

#include <algorithm>

#include "rules/CandidateSearch.h"
#include "rules/SubstitutionOrder.h"

namespace rules::detail {

namespace {

constexpr int DRAGON_OFFSET = 31 - HONOUR_START;
constexpr int SUBSTITUTABLE_HONOURS = MAX_CARD_KIND - HONOUR_START;
constexpr int MAX_WILDS = 3;

// Residue of a block size decides whether it can hold the pair: 0 melds only, 2 with the pair.
int pairForSize(int size) {
    const int residue = size % 3;
    return residue == 0 ? 0 : residue == 2 ? 1 : -1;
}

// One numbered suit, counts c[0..8] with two zero cells after them. At the lowest tile left, every
// copy is used by at most one peng there, by chows starting there, or by the pair there.
bool splitSuit(int* c, int i, bool needPair) {
    while (i < SUIT_SIZE && c[i] == 0) ++i;
    if (i == SUIT_SIZE) return !needPair;
    const int held = c[i];
    if (needPair && held >= 2) {
        c[i] -= 2;
        const bool ok = splitSuit(c, i, false);
        c[i] += 2;
        if (ok) return true;
    }
    for (int pengs = 0; pengs <= 1 && 3 * pengs <= held; ++pengs) {
        const int chows = held - 3 * pengs;
        if (chows > 0 && (i > 6 || c[i + 1] < chows || c[i + 2] < chows)) continue;
        c[i] = 0;
        c[i + 1] -= chows;
        c[i + 2] -= chows;
        const bool ok = splitSuit(c, i + 1, needPair);
        c[i] = held;
        c[i + 1] += chows;
        c[i + 2] += chows;
        if (ok) return true;
    }
    return false;
}

// An honour index on its own: 0 nothing or a peng, 1 the pair (with or without a peng), -1 neither.
int honourShape(int held) {
    if (held == 0 || held == 3) return 0;
    if (held == 2 || held == 5) return 1;
    return -1;
}

// Honour block h[0..14] (indices 27-41): bit 0 when it splits without the pair, bit 1 with it.
// Dragon runs (Vesho rules) are limited to maxRuns, the dragons held as themselves.
uint8_t honourSplits(const int* h, int cityType, int maxRuns) {
    const bool runs = cityType == CITY_VESHO;
    int pairs = 0;
    for (int i = 0; i < HONOUR_SIZE; ++i) {
        if (runs && i >= DRAGON_OFFSET && i < DRAGON_OFFSET + 3) continue;
        const int shape = honourShape(h[i]);
        if (shape < 0) return 0;
        pairs += shape;
    }
    if (pairs > 1) return 0;
    if (!runs) return static_cast<uint8_t>(1u << pairs);
    uint8_t bits = 0;
    for (int t = 0; t <= maxRuns; ++t) {
        int dragonPairs = 0;
        bool valid = true;
        for (int d = 0; d < 3 && valid; ++d) {
            const int shape = honourShape(h[DRAGON_OFFSET + d] - t);
            valid = shape >= 0;
            dragonPairs += shape;
        }
        if (valid && pairs + dragonPairs <= 1) bits |= static_cast<uint8_t>(1u << (pairs + dragonPairs));
    }
    return bits;
}

// Whether a wild may stand in for local index x of a numbered suit (see isWorthSubstituting).
bool suitWorth(const int* c, int x) {
    if (x == 0) return c[0] + c[1] > 0;
    if (x == SUIT_SIZE - 1) return c[x] > 0;
    return c[x - 1] + c[x] + c[x + 1] > 0;
}

}  // namespace

// Wilds go in as the substitution order allows: with two wilds in the hand either one may come
// first, with three they go in ascending order, each next to a tile already there.
uint8_t searchSuitWildMask(const uint8_t* suit, int handWilds) {
    const bool ascending = handWilds == MAX_WILDS;
    int c[SUIT_SIZE + 2] = {};
    int size = 0;
    for (int i = 0; i < SUIT_SIZE; ++i) {
        c[i] = suit[i];
        size += c[i];
    }
    uint8_t mask = 0;
    for (int wilds = 0; wilds <= std::min(handWilds, MAX_WILDS); ++wilds) {
        const int pair = pairForSize(size + wilds);
        if (pair < 0) continue;
        bool found = false;
        auto tryHere = [&]() { return splitSuit(c, 0, pair == 1); };
        if (wilds == 0) {
            found = tryHere();
        } else if (wilds == 1) {
            for (int x = 0; x < SUIT_SIZE && !found; ++x) {
                if (!suitWorth(c, x)) continue;
                ++c[x];
                found = tryHere();
                --c[x];
            }
        } else if (wilds == 2) {
            for (int x = 0; x < SUIT_SIZE && !found; ++x) {
                const bool xFirst = suitWorth(c, x);
                for (int y = x; y < SUIT_SIZE && !found; ++y) {
                    bool reachable = false;
                    if (xFirst) {
                        ++c[x];
                        reachable = suitWorth(c, y);
                        --c[x];
                    }
                    if (!reachable && !ascending && suitWorth(c, y)) {
                        ++c[y];
                        reachable = suitWorth(c, x);
                        --c[y];
                    }
                    if (!reachable) continue;
                    ++c[x];
                    ++c[y];
                    found = tryHere();
                    --c[x];
                    --c[y];
                }
            }
        } else {
            for (int x = 0; x < SUIT_SIZE && !found; ++x) {
                if (!suitWorth(c, x)) continue;
                ++c[x];
                for (int y = x; y < SUIT_SIZE && !found; ++y) {
                    if (!suitWorth(c, y)) continue;
                    ++c[y];
                    for (int z = y; z < SUIT_SIZE && !found; ++z) {
                        if (!suitWorth(c, z)) continue;
                        ++c[z];
                        found = tryHere();
                        --c[z];
                    }
                    --c[y];
                }
                --c[x];
            }
        }
        if (found) mask |= static_cast<uint8_t>(1u << wilds);
    }
    return mask;
}

// A wild may stand in for an honour only where that honour is held, so the order of the wilds
// does not matter here.
uint8_t searchHonourWildMask(const uint8_t* honours, int handWilds, int cityType, int maxRuns) {
    int h[HONOUR_SIZE] = {};
    int size = 0;
    int held[SUBSTITUTABLE_HONOURS];
    int heldCount = 0;
    for (int i = 0; i < HONOUR_SIZE; ++i) {
        h[i] = honours[i];
        size += h[i];
        if (i < SUBSTITUTABLE_HONOURS && h[i] > 0) held[heldCount++] = i;
    }
    uint8_t mask = 0;
    for (int wilds = 0; wilds <= std::min(handWilds, MAX_WILDS); ++wilds) {
        const int pair = pairForSize(size + wilds);
        if (pair < 0 || (wilds > 0 && heldCount == 0)) continue;
        const auto wanted = static_cast<uint8_t>(1u << pair);
        // Multisets of held honours of this size, as non-decreasing positions into held[].
        int pick[MAX_WILDS] = {0, 0, 0};
        bool found = false;
        while (!found) {
            for (int s = 0; s < wilds; ++s) ++h[held[pick[s]]];
            found = (honourSplits(h, cityType, maxRuns) & wanted) != 0;
            for (int s = 0; s < wilds; ++s) --h[held[pick[s]]];
            if (wilds == 0) break;
            int s = wilds - 1;
            while (s >= 0 && pick[s] == heldCount - 1) --s;
            if (s < 0) break;
            ++pick[s];
            for (int t = s + 1; t < wilds; ++t) pick[t] = pick[s];
        }
        if (found) mask |= static_cast<uint8_t>(1u << wilds);
    }
    return mask;
}

int dragonRuns(const CardIndexArray& counts, const int standIns[3]) {
    int runs = 255;
    for (int d = 0; d < 3; ++d) runs = std::min(runs, counts[31 + d] - standIns[d]);
    return std::max(runs, 0);
}

bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType) {
    const int needed = neededMelds(counts, weaveCount);
    if (needed < 0) return false;
    if (needed == 0) {
        return std::find(counts.begin(), counts.begin() + MAX_CARD_KIND, 2) !=
               counts.begin() + MAX_CARD_KIND;
    }
    uint8_t masks[BLOCKS];
    int sizes[BLOCKS] = {};
    for (int b = 0; b < BLOCKS; ++b) {
        const int start = b * SUIT_SIZE;
        const int end = b < 3 ? start + SUIT_SIZE : MAX_INDEX;
        for (int i = start; i < end; ++i) sizes[b] += counts[i];
    }
    for (int b = 0; b < 3; ++b) masks[b] = searchSuitWildMask(counts.data() + b * SUIT_SIZE, 0);
    const DragonStandIns standIns = dragonStandIns(substitutes);
    masks[3] = searchHonourWildMask(counts.data() + HONOUR_START, 0, cityType,
                                    dragonRuns(counts, standIns.count));
    return combineBlocks(masks, sizes, 0);
}

bool lonePairWins(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                  uint8_t queYiSeCode) {
    return forEachSubstitution(counts, magicIndex, queYiSeCode,
                               [&](const CardIndexArray& work, const uint8_t* subs) {
                                   return splitsIntoMelds(work, weaveCount, subs, cityType);
                               });
}

}  // namespace rules::detail
