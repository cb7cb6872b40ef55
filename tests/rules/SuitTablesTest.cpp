// The precomputed block tables against the direct search of the same blocks: every wild count,
// both orders of placing wilds, both rule sets for the honours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "rules/SuitTables.h"
#include "rules/WinSearch.h"
#include "tests/rules/RandomHands.h"

namespace {

using namespace rules;
using namespace rules::detail;

// Counts of a block key (base 5, lowest index first); the total in `size`.
template <int N>
void decode(uint32_t key, uint8_t (&counts)[N], int tiles, int& size) {
    size = 0;
    for (int i = 0; i < tiles; ++i, key /= 5) {
        counts[i] = static_cast<uint8_t>(key % 5);
        size += counts[i];
    }
}

std::string text(const uint8_t* counts, int tiles) {
    std::string out;
    for (int i = 0; i < tiles; ++i) out += static_cast<char>('0' + counts[i]);
    return out;
}

// Wild counts that fit a hand of at most 14 tiles with this block in it.
uint8_t fitting(int wilds, int size) {
    const int most = std::min(wilds, 14 - size);
    return static_cast<uint8_t>((2u << most) - 1);
}

TEST(SuitTables, SuitEntriesAreWhatTheSearchFinds) {
    const WinTables& tables = winTables();
    // Keys with a stride that is prime to 5, so that every count pattern shows up.
    const uint32_t stride = 13 / static_cast<uint32_t>(rulestest::sampleScale()) + 1;
    int checked = 0;
    int completing = 0;
    for (uint32_t key = 0; key < SUIT_KEYS; key += stride) {
        uint8_t suit[SUIT_SIZE];
        int size = 0;
        decode(key, suit, SUIT_SIZE, size);
        if (size > 14) continue;
        for (int wilds : {2, 3}) {
            const uint8_t expected = searchSuitWildMask(suit, wilds) & fitting(wilds, size);
            const uint8_t actual = suitWildMask(tables.suits[key], wilds) & fitting(wilds, size);
            ASSERT_EQ(actual, expected) << text(suit, SUIT_SIZE) << " with " << wilds << " wilds in the hand";
            completing += expected != 0 ? 1 : 0;
        }
        ++checked;
    }
    EXPECT_GT(checked, 20000);
    EXPECT_GT(completing, checked / 10);
}

TEST(SuitTables, HonourEntriesAreWhatTheSearchFinds) {
    const WinTables& tables = winTables();
    for (uint32_t key = 0; key < HONOUR_KEYS; ++key) {
        uint8_t honours[HONOUR_SIZE] = {};
        int size = 0;
        decode(key, honours, MAX_CARD_KIND - HONOUR_START, size);
        if (size > 14) continue;
        const int runs = std::min({honours[4], honours[5], honours[6]});
        for (int city : {CITY_QELARO, CITY_VESHO}) {
            const uint8_t expected = searchHonourWildMask(honours, 3, city, runs) & fitting(3, size);
            const uint8_t actual = honourWildMask(tables.honours[key], city == CITY_VESHO) & fitting(3, size);
            ASSERT_EQ(actual, expected) << text(honours, 7) << " city " << city;
        }
    }
}

}  // namespace
