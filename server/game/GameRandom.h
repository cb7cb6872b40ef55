#pragma once
// The game's random source: a seeded generator with its own bounded draw, so the same seed gives
// the same shuffles and dice with every standard library.
#include <cstdint>

namespace server::game {

class GameRandom {
public:
    explicit GameRandom(uint64_t seed = 0) : state_(seed) {}

    uint64_t next();
    // Uniform in [0, bound); bound must be at least 1.
    uint32_t below(uint32_t bound);

    uint64_t state() const { return state_; }

private:
    uint64_t state_;
};

}  // namespace server::game
