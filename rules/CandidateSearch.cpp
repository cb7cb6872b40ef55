/*
 * Finds the first way to split tile counts into melds and a pair. findFirstSplit works out from
 * the hand size how many melds are needed, has buildMeldCandidates list the melds the counts
 * allow, then lets SplitWalk take candidates out of a working copy until two tiles are left. The
 * candidate order decides which split is reported, so changing it can change the result even where
 * a split still exists. found is written only on success.
 */
#include "rules/CandidateSearch.h"

#include <algorithm>

namespace rules::detail {

namespace {

constexpr uint8_t FIRST_DRAGON = 31;

// The reads past first stay inside one suit or the dragons, because buildMeldCandidates starts no
// run later than the third tile from the end.
bool canRemove(const uint8_t* counts, const MeldCandidate& meld) {
    if (meld.kind == ACT_PENG) return counts[meld.first] >= 3;
    return counts[meld.first] >= 1 && counts[meld.first + 1] >= 1 && counts[meld.first + 2] >= 1;
}

void apply(uint8_t* counts, const MeldCandidate& meld, int sign) {
    if (meld.kind == ACT_PENG) {
        counts[meld.first] = static_cast<uint8_t>(counts[meld.first] - 3 * sign);
        return;
    }
    for (int k = 0; k < 3; ++k) {
        counts[meld.first + k] = static_cast<uint8_t>(counts[meld.first + k] - sign);
    }
}

// Depth-first walk of the combinations in lexicographic order. A combination whose prefix cannot
// be removed fails at that prefix whatever follows, so the whole subtree is skipped: the first
// success is the same as in a plain enumeration of every combination.
struct SplitWalk {
    const MeldCandidate* candidates;
    int candidateCount;
    int needed;
    uint8_t work[MAX_INDEX];
    int chosen[MAX_WEAVE];

    bool walk(int depth, int start, FoundSplit& found) {
        if (depth == needed) {
            // The hand holds three tiles per needed meld plus two, so two tiles remain here and a
            // count of 2 is the whole pair; two different singles fail.
            for (int i = 0; i < MAX_INDEX; ++i) {
                if (work[i] == 2) {
                    found.meldCount = needed;
                    for (int d = 0; d < needed; ++d) found.melds[d] = candidates[chosen[d]];
                    found.eyeIndex = static_cast<uint8_t>(i);
                    return true;
                }
            }
            return false;
        }
        // needed is at most MAX_WEAVE (neededMelds), so this never cuts a walk short; it states the
        // bound of chosen[] where the compiler sees it (gcc -O3 unrolls the recursion past it).
        if (depth >= MAX_WEAVE) return false;
        // The bound leaves enough candidates for the open places: with 6 candidates and 4 needed,
        // depth 0 tries p = 0 to 2. Going on from p + 1 uses a list entry once at most, so a
        // repeated chow needs an entry of its own.
        for (int p = start; p <= candidateCount - (needed - depth); ++p) {
            if (!canRemove(work, candidates[p])) continue;
            apply(work, candidates[p], 1);
            chosen[depth] = p;
            const bool done = walk(depth + 1, p + 1, found);
            // The meld goes back on success too; found already holds its copy.
            apply(work, candidates[p], -1);
            if (done) return true;
        }
        return false;
    }
};

}  // namespace

DragonStandIns dragonStandIns(const uint8_t substitutes[4]) {
    DragonStandIns standIns;
    for (int s = 0; s < 4; ++s) {
        const int d = substitutes[s] - FIRST_DRAGON;
        if (d >= 0 && d < 3) ++standIns.count[d];
    }
    return standIns;
}

int buildMeldCandidates(const CardIndexArray& counts, const DragonStandIns& standIns, int cityType,
                        MeldCandidate out[MAX_MELD_CANDIDATES]) {
    int n = 0;
    auto add = [&](uint8_t kind, uint8_t first, uint8_t centre) {
        if (n < MAX_MELD_CANDIDATES) out[n++] = MeldCandidate{kind, first, centre};
    };
    for (int i = 0; i < MAX_INDEX; ++i) {
        const auto index = static_cast<uint8_t>(i);
        if (counts[i] >= 3) add(ACT_PENG, index, index);
        // Index 24 starts the last run, 24 to 26, and i % 9 <= 6 keeps a run from crossing into
        // the next suit.
        if (i <= 24 && counts[i] > 0 && i % 9 <= 6) {
            // Counts 2, 3, 2 give two equal entries, so both chows can be chosen.
            const int chows = std::min({counts[i], counts[i + 1], counts[i + 2]});
            for (int j = 0; j < chows; ++j) add(ACT_LEFT, index, tiles::toValue(index));
        }
        if (cityType == CITY_VESHO && i == FIRST_DRAGON) {
            int runs = 255;
            for (int d = 0; d < 3; ++d) {
                runs = std::min(runs, counts[FIRST_DRAGON + d] - standIns.count[d]);
            }
            for (int j = 0; j < runs; ++j) add(ACT_DRAGONS, FIRST_DRAGON, 0x35);
        }
    }
    return n;
}

int neededMelds(const CardIndexArray& counts, uint8_t weaveCount) {
    int total = 0;
    for (uint8_t c : counts) total += c;
    return neededMeldsForSize(total, weaveCount);
}

int neededMeldsForSize(int total, uint8_t weaveCount) {
    // Hands of 2, 5, 8, 11 or 14 tiles; with the laid-down melds never more than four melds.
    if (total < 2 || total > 14 || (total - 2) % 3 != 0) return -1;
    // Eleven tiles need three melds, which leaves room for one laid-down meld but not two.
    const int needed = (total - 2) / 3;
    if (needed + std::min(weaveCount, MAX_WEAVE) > MAX_WEAVE) return -1;
    return needed;
}

bool findFirstSplit(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                    int cityType, FoundSplit& found) {
    const int needed = neededMelds(counts, weaveCount);
    if (needed < 0) return false;
    if (needed == 0) {
        for (int i = 0; i < MAX_CARD_KIND; ++i) {
            if (counts[i] == 2) {
                found.meldCount = 0;
                found.eyeIndex = static_cast<uint8_t>(i);
                return true;
            }
        }
        return false;
    }
    MeldCandidate candidates[MAX_MELD_CANDIDATES];
    const int candidateCount =
        buildMeldCandidates(counts, dragonStandIns(substitutes), cityType, candidates);
    if (candidateCount < needed) return false;
    SplitWalk search{candidates, candidateCount, needed, {}, {}};
    std::copy(counts.begin(), counts.end(), search.work);
    return search.walk(0, 0, found);
}

}  // namespace rules::detail
