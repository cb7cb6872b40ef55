#include "rules/WinSearch.h"

#include <algorithm>

#include "rules/CandidateSearch.h"
#include "rules/SubstitutionOrder.h"

namespace rules::detail {

namespace {

constexpr int SUIT_SIZE = 9;
constexpr int HONOUR_START = 27;
constexpr int HONOUR_SIZE = MAX_INDEX - HONOUR_START;  // 27-41; 34-41 only ever hold garbage
constexpr int DRAGON_OFFSET = 31 - HONOUR_START;
constexpr int SUBSTITUTABLE_HONOURS = MAX_CARD_KIND - HONOUR_START;

// Outcome bits of a block: bit (wilds * 2 + pair) set when the block, given that many wild tiles
// in the allowed order, splits into melds (pair 0) or melds and the pair (pair 1).
constexpr uint8_t outcomeBit(int wilds, int pair) { return static_cast<uint8_t>(1u << (wilds * 2 + pair)); }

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

int dragonRuns(const CardIndexArray& counts, const int standIns[3]) {
    int runs = 255;
    for (int d = 0; d < 3; ++d) runs = std::min(runs, counts[31 + d] - standIns[d]);
    return std::max(runs, 0);
}

// Whether a wild may stand in for local index x of a numbered suit (see isWorthSubstituting).
bool suitWorth(const int* c, int x) {
    if (x == 0) return c[0] + c[1] > 0;
    if (x == SUIT_SIZE - 1) return c[x] > 0;
    return c[x - 1] + c[x] + c[x + 1] > 0;
}

// Outcomes of one numbered suit with up to maxWilds wild tiles. Wilds go in as the substitution
// order allows: with two wilds in the hand either one may come first, with three they go in
// ascending order, each next to a tile already there.
uint8_t suitOutcomes(const uint8_t* base, int maxWilds, bool ascending) {
    int c[SUIT_SIZE + 2] = {};
    int size = 0;
    for (int i = 0; i < SUIT_SIZE; ++i) {
        c[i] = base[i];
        size += c[i];
    }
    uint8_t bits = 0;
    for (int wilds = 0; wilds <= maxWilds; ++wilds) {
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
        if (found) bits |= outcomeBit(wilds, pair);
    }
    return bits;
}

// Outcomes of the honour block. A wild may stand in for an honour only where that honour is held,
// so the order of the wilds does not matter here.
uint8_t honourOutcomes(const uint8_t* base, int maxWilds, int cityType, int maxRuns) {
    int h[HONOUR_SIZE] = {};
    int size = 0;
    int held[SUBSTITUTABLE_HONOURS];
    int heldCount = 0;
    for (int i = 0; i < HONOUR_SIZE; ++i) {
        h[i] = base[i];
        size += h[i];
        if (i < SUBSTITUTABLE_HONOURS && h[i] > 0) held[heldCount++] = i;
    }
    uint8_t bits = 0;
    for (int wilds = 0; wilds <= maxWilds; ++wilds) {
        const int pair = pairForSize(size + wilds);
        if (pair < 0 || (wilds > 0 && heldCount == 0)) continue;
        const auto wanted = static_cast<uint8_t>(1u << pair);
        // Multisets of held honours of this size, as non-decreasing positions into held[].
        int pick[3] = {0, 0, 0};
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
        if (found) bits |= outcomeBit(wilds, pair);
    }
    return bits;
}

// Whether the blocks' outcomes combine to use exactly all wilds with exactly one pair.
bool combine(const uint8_t* outcomes, int blocks, int wilds) {
    // reachable[w][p]: w wilds used and p pairs placed by the blocks so far.
    bool reachable[4][2] = {};
    reachable[0][0] = true;
    for (int b = 0; b < blocks; ++b) {
        bool next[4][2] = {};
        for (int used = 0; used <= wilds; ++used) {
            for (int pairs = 0; pairs < 2; ++pairs) {
                if (!reachable[used][pairs]) continue;
                for (int w = 0; used + w <= wilds; ++w) {
                    for (int p = 0; pairs + p < 2; ++p) {
                        if (outcomes[b] & outcomeBit(w, p)) next[used + w][pairs + p] = true;
                    }
                }
            }
        }
        std::copy(&next[0][0], &next[0][0] + 8, &reachable[0][0]);
    }
    return reachable[wilds][1];
}

// Memo key of a suit block: its counts, four bits each, and the search settings; none when a
// count does not fit (only garbage counts do).
bool suitKey(const uint8_t* base, int maxWilds, bool ascending, uint64_t& key) {
    key = static_cast<uint64_t>(maxWilds) << 1 | (ascending ? 1u : 0u);
    for (int i = 0; i < SUIT_SIZE; ++i) {
        if (base[i] > 15) return false;
        key = key << 4 | base[i];
    }
    return true;
}

uint8_t memoSuitOutcomes(const uint8_t* base, int maxWilds, bool ascending, SuitOutcomeMemo* memo) {
    uint64_t key = 0;
    if (!memo || !suitKey(base, maxWilds, ascending, key)) return suitOutcomes(base, maxWilds, ascending);
    return memo->lookup(key, [&] { return suitOutcomes(base, maxWilds, ascending); });
}

bool splitsByBlocks(const CardIndexArray& counts, int wilds, bool ascending, int skippedSuit,
                    int cityType, int maxRuns, SuitOutcomeMemo* memo) {
    uint8_t outcomes[4];
    for (int b = 0; b < 3; ++b) {
        const int start = b * SUIT_SIZE;
        const uint8_t bits =
            memoSuitOutcomes(counts.data() + start, start == skippedSuit ? 0 : wilds, ascending, memo);
        if (bits == 0) return false;
        outcomes[b] = bits;
    }
    outcomes[3] = honourOutcomes(counts.data() + HONOUR_START, wilds, cityType, maxRuns);
    return outcomes[3] != 0 && combine(outcomes, 4, wilds);
}

}  // namespace

bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType) {
    const int needed = neededMelds(counts, weaveCount);
    if (needed < 0) return false;
    if (needed == 0) {
        return std::find(counts.begin(), counts.begin() + MAX_CARD_KIND, 2) !=
               counts.begin() + MAX_CARD_KIND;
    }
    const DragonStandIns standIns = dragonStandIns(substitutes);
    return splitsByBlocks(counts, 0, false, -1, cityType, dragonRuns(counts, standIns.count), nullptr);
}

bool winsByMelds(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                 uint8_t queYiSeCode, SuitOutcomeMemo* memo) {
    static const uint8_t noSubstitutes[4] = {};
    if (magicIndex >= MAX_CARD_KIND) {
        if (neededMelds(counts, weaveCount) <= 0) return splitsIntoMelds(counts, weaveCount, noSubstitutes, cityType);
        const int noStandIns[3] = {};
        return splitsByBlocks(counts, 0, false, -1, cityType, dragonRuns(counts, noStandIns), memo);
    }
    const int needed = neededMelds(counts, weaveCount);
    const int wilds = counts[magicIndex];
    if (needed < 0 || wilds > 3) return false;
    if (needed == 0) {
        // A lone pair (this also covers every all-wild hand, at most three tiles): walking the
        // substitution order itself is cheap.
        return forEachSubstitution(counts, magicIndex, queYiSeCode,
                                   [&](const CardIndexArray& work, const uint8_t* subs) {
                                       return splitsIntoMelds(work, weaveCount, subs, cityType);
                                   });
    }
    CardIndexArray rest = counts;
    rest[magicIndex] = 0;
    const int noStandIns[3] = {};
    return splitsByBlocks(rest, wilds, wilds == 3, skippedSuitStart(queYiSeCode), cityType,
                          dragonRuns(rest, noStandIns), memo);
}

}  // namespace rules::detail
