/*
 * Enumerates the splits by backtracking: run looks at the lowest tile left, tries it as part of a
 * pair, triplet, run or dragon set, and recurses on what remains. The counts, the current shape
 * and the sets still needed are shared by the whole recursion, so each trial must be undone before
 * the next, and a finished shape is copied into found.
 */
#include "server/game/HandShapes.h"

namespace server::game {

namespace {

constexpr uint8_t kFirstDragon = 31;  // 0x35

struct Search {
    Counts counts;
    bool dragonRuns;
    HandShape current;
    bool pairTaken = false;
    int setsLeft;
    std::vector<HandShape> found;

    void run() {
        uint8_t i = 0;
        while (i < rules::MAX_CARD_KIND && counts[i] == 0) {
            ++i;
        }
        if (i == rules::MAX_CARD_KIND) {
            if (setsLeft == 0 && pairTaken) {
                found.push_back(current);
            }
            return;
        }
        // The lowest remaining tile must belong to the pair, a triplet or a set starting with it.
        if (!pairTaken && counts[i] >= 2) {
            counts[i] -= 2;
            pairTaken = true;
            // pairIndex is not restored afterwards: a shape is recorded only while pairTaken is
            // set, and taking another pair overwrites it.
            current.pairIndex = i;
            run();
            pairTaken = false;
            counts[i] += 2;
        }
        if (setsLeft == 0) {
            return;
        }
        if (counts[i] >= 3) {
            take(SetKind::Triplet, i, {i, i, i});
        }
        // Indexes 0-26 are three suits of nine, and a run may not cross suits: index 6 can start
        // 6, 7, 8, while index 7 would reach 9, the first tile of the next suit.
        if (i < 27 && i % 9 <= 6 && counts[i + 1] > 0 && counts[i + 2] > 0) {
            take(SetKind::Run, i, {i, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2)});
        }
        if (dragonRuns && i == kFirstDragon && counts[i + 1] > 0 && counts[i + 2] > 0) {
            take(SetKind::Dragons, i, {i, static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i + 2)});
        }
    }

    void take(SetKind kind, uint8_t first, std::array<uint8_t, 3> tiles) {
        for (uint8_t t : tiles) {
            --counts[t];
        }
        current.sets.push_back(HandSet{kind, first});
        --setsLeft;
        run();
        ++setsLeft;
        current.sets.pop_back();
        for (uint8_t t : tiles) {
            ++counts[t];
        }
    }
};

}  // namespace

std::vector<HandShape> handShapes(const Counts& counts, int setsNeeded, bool dragonRuns) {
    int total = 0;
    for (uint8_t i = 0; i < rules::MAX_INDEX; ++i) {
        if (i >= rules::MAX_CARD_KIND && counts[i] != 0) {
            return {};
        }
        total += counts[i];
    }
    // Four sets need 4 * 3 + 2 = 14 tiles; with no sets needed, just the 2 tiles of the pair.
    if (setsNeeded < 0 || total != setsNeeded * 3 + 2) {
        return {};
    }
    Search search{counts, dragonRuns, {}, false, setsNeeded, {}};
    search.run();
    return search.found;
}

}  // namespace server::game
