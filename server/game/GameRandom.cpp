#include "server/game/GameRandom.h"

namespace server::game {

// SplitMix64: tiny, well distributed, and every state is valid.
uint64_t GameRandom::next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

uint32_t GameRandom::below(uint32_t bound) {
    // Rejection keeps the draw unbiased for bounds that do not divide 2^64.
    const uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    uint64_t value = next();
    while (value >= limit) {
        value = next();
    }
    return static_cast<uint32_t>(value % bound);
}

}  // namespace server::game
