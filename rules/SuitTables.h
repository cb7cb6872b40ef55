#pragma once
// Precomputed outcomes of single blocks of a hand for the win test: for every way a numbered suit
// or the honours can be held (up to four of each tile), with how many wild tiles (0-3) the block
// forms melds, and the pair where its size calls for one. Wilds are placed as the substitution
// order allows. Built once, at first use, by generating every complete block and taking the wild
// tiles back out of it.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rules::detail {

constexpr uint32_t SUIT_KEYS = 1953125;  // 5^9: nine counts of 0-4
constexpr uint32_t HONOUR_KEYS = 78125;  // 5^7: seven counts of 0-4

// Place values of the counts in a block key (counts in base 5, lowest index first).
constexpr uint32_t KEY_WEIGHTS[9] = {1, 5, 25, 125, 625, 3125, 15625, 78125, 390625};

// An entry holds two wild masks (bit w: the block completes with w wilds), one per nibble.
// Suits: low nibble when the hand holds at most two wilds (they may go in either order), high
// nibble when it holds three (they go in ascending order). Honours: low nibble without the dragon
// run, high nibble with it (Vesho rules); the order of wilds does not matter there.
struct WinTables {
    std::vector<uint8_t> suits;    // by suit key
    std::vector<uint8_t> honours;  // by honour key

    size_t bytes() const { return suits.size() + honours.size(); }
};

// The shared tables, built on the first call (safe from any thread).
const WinTables& winTables();

// A fresh build, for measuring it.
WinTables buildWinTables();

inline uint8_t suitWildMask(uint8_t entry, int handWilds) {
    return static_cast<uint8_t>(handWilds == 3 ? entry >> 4 : entry & 0x0F);
}

inline uint8_t honourWildMask(uint8_t entry, bool dragonRuns) {
    return static_cast<uint8_t>(dragonRuns ? entry >> 4 : entry & 0x0F);
}

}  // namespace rules::detail
