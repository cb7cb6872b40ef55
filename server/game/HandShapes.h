#pragma once
// Every way of splitting concrete tiles (no wild tiles) into sets and one pair. The rules library
// answers "is it a win"; the score needs the shape of the win (runs, pair, where the winning tile
// sits), which only a full enumeration shows.
#include <array>
#include <cstdint>
#include <vector>

#include "rules/TileCodes.h"

namespace server::game {

using Counts = std::array<uint8_t, rules::MAX_INDEX>;

enum class SetKind : uint8_t { Triplet, Run, Dragons };

struct HandSet {
    SetKind kind;
    uint8_t index;  // first tile index of the set
};

struct HandShape {
    uint8_t pairIndex = 0;
    std::vector<HandSet> sets;
};

// All splittings of the counts into setsNeeded sets and a pair; dragon runs count as sets when
// allowed (Vesho rules). Empty when the tiles do not form such a hand.
std::vector<HandShape> handShapes(const Counts& counts, int setsNeeded, bool dragonRuns);

}  // namespace server::game
