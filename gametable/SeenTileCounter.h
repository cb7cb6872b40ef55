#pragma once
// How many copies of each tile the local player can see on the table (own hand and draws, other
// players' discards, melds), for the remaining counts of the waiting-tiles prompt.
#include <array>
#include <cstdint>

#include "rules/TileCodes.h"

class SeenTileCounter {
public:
    void reset() { counts_.fill(0); }
    // One copy of a tile (0 is ignored).
    void CutCard(uint8_t card);
    // The tiles of a list up to its first 0.
    void CutCards(const uint8_t* cards, int count);
    // k copies; four or more make the tile fully seen.
    void CutPengCards(uint8_t card, int k);

    int seenCount(uint8_t cardIndex) const;
    // 4 - seen copies, 0 when more than four were counted.
    int32_t GetCardLeft(uint8_t cardIndex) const;

private:
    std::array<uint8_t, rules::MAX_INDEX> counts_{};
};
