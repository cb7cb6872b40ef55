#pragma once
// Random hands for the property and differential tests: near-winning shapes, dense single-suit
// hands and plain draws from the wall, with wild tiles and laid-down melds mixed in.
#include <cstdint>
#include <random>
#include <vector>

#include "rules/RuleRecords.h"

namespace rulestest {

struct RandomHand {
    int city = 0;
    uint8_t queMen = 0;
    uint8_t magicIndex = rules::NO_MAGIC_INDEX;
    rules::CardIndexArray counts{};
    std::vector<rules::tagWeaveItem> melds;
};

struct HandOptions {
    int size = 14;          // tiles in a hand with no melds (14 before a discard, 13 after)
    bool rulesVary = true;  // random city and missing-suit rule
    bool wilds = true;      // sometimes a magic tile, with 0-4 copies in the hand
    bool melds = true;      // sometimes laid-down melds (the hand shrinks by three each)
    int city = -1;          // a fixed city type, or -1 for any
    int queMen = -1;        // a fixed missing-suit rule (0 or 1), or -1 for any
};

class HandGenerator {
public:
    explicit HandGenerator(uint32_t seed) : rng_(seed) {}
    RandomHand next(const HandOptions& options);
    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

private:
    uint8_t drawTile(const rules::CardIndexArray& used, int suitMask);
    void addMeldShape(rules::CardIndexArray& counts, int suitMask, int city);
    std::mt19937 rng_;
};

// Scale of the bounded random samples: TAVUAN_RULES_SAMPLE_SCALE (default 1) for longer runs.
int sampleScale();

}  // namespace rulestest
