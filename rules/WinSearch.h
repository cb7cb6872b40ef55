#pragma once
// Fast answers to "does this hand split into melds and a pair", equal to what the candidate search
// and the wild-tile substitution order find, without walking every combination. Hands are split
// suit by suit: chows never cross a suit, honours only form pengs (and, under the Vesho rules, the
// dragon run), so each suit block is decided on its own and the blocks are combined.
#include <cstddef>
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

// Outcomes of suit blocks already worked out during one prompt computation, which tries many
// hands that differ from each other in one or two suits only. Lives for one call, never longer.
class SuitOutcomeMemo {
public:
    // The outcome stored under key, or computes and stores it.
    template <typename Compute>
    uint8_t lookup(uint64_t key, Compute&& compute) {
        size_t slot = static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 57);
        for (size_t probe = 0; probe < SLOTS; ++probe, slot = (slot + 1) % SLOTS) {
            Entry& entry = entries_[slot];
            if (!entry.used) {
                entry = Entry{key, compute(), true};
                return entry.bits;
            }
            if (entry.key == key) return entry.bits;
        }
        return compute();  // full: just compute
    }

private:
    static constexpr size_t SLOTS = 128;
    struct Entry {
        uint64_t key = 0;
        uint8_t bits = 0;
        bool used = false;
    };
    Entry entries_[SLOTS];
};

// The candidate search on a fresh result list succeeds for these counts and substitutes.
bool splitsIntoMelds(const CardIndexArray& counts, uint8_t weaveCount, const uint8_t substitutes[4],
                     int cityType);

// The search with the magic tile substituted (no magic tile: the plain search) succeeds.
bool winsByMelds(const CardIndexArray& counts, uint8_t weaveCount, uint8_t magicIndex, int cityType,
                 uint8_t queYiSeCode, SuitOutcomeMemo* memo = nullptr);

}  // namespace rules::detail
