// Without the missing-suit rule and without a wild tile, under the Qelaro rules a hand wins
// exactly when it is four melds and a pair or seven pairs. The checker here knows nothing of
// the library's searches: it tries every way to group the lowest tile left.
#include <gtest/gtest.h>

#include "rules/GameLogic.h"
#include "tests/rules/HandNotation.h"
#include "tests/rules/RandomHands.h"

namespace {

using namespace rules;

bool groups(CardIndexArray& c, int melds, bool pairLeft) {
    int i = 0;
    while (i < MAX_CARD_KIND && c[i] == 0) ++i;
    if (i == MAX_CARD_KIND) return melds == 0 && !pairLeft;
    bool ok = false;
    if (pairLeft && c[i] >= 2) {
        c[i] -= 2;
        ok = groups(c, melds, false);
        c[i] += 2;
    }
    if (!ok && melds > 0 && c[i] >= 3) {
        c[i] -= 3;
        ok = groups(c, melds - 1, pairLeft);
        c[i] += 3;
    }
    const bool chowStart = i < 27 && i % 9 <= 6;
    if (!ok && melds > 0 && chowStart && c[i + 1] > 0 && c[i + 2] > 0) {
        --c[i], --c[i + 1], --c[i + 2];
        ok = groups(c, melds - 1, pairLeft);
        ++c[i], ++c[i + 1], ++c[i + 2];
    }
    return ok;
}

bool fourMeldsAndAPair(const CardIndexArray& counts, int laidDown) {
    int size = 0;
    for (uint8_t c : counts) size += c;
    if (size % 3 != 2 || (size - 2) / 3 + laidDown != 4) return false;
    CardIndexArray work = counts;
    return groups(work, (size - 2) / 3, true);
}

bool sevenPairs(const CardIndexArray& counts, int laidDown) {
    int size = 0;
    for (uint8_t c : counts) {
        if (c % 2 != 0) return false;
        size += c;
    }
    return laidDown == 0 && size == 14;
}

TEST(WinProperty, CheckerAgreesOnKnownHands) {
    EXPECT_TRUE(fourMeldsAndAPair(rulestest::countsOf("123a456a789b234c55z"), 0));
    EXPECT_FALSE(fourMeldsAndAPair(rulestest::countsOf("123a456a789b234c56z"), 0));
    EXPECT_TRUE(sevenPairs(rulestest::countsOf("1111a2233b4455c66z"), 0));
    EXPECT_FALSE(sevenPairs(rulestest::countsOf("1112a2233b4455c66z"), 0));
}

TEST(WinProperty, WinsExactlyAsMeldsAndAPairOrSevenPairs) {
    rulestest::HandGenerator generator(20240611);
    rulestest::HandOptions options;
    options.rulesVary = false;
    options.wilds = false;
    CGameLogic logic;
    int wins = 0;
    const int hands = 4000 * rulestest::sampleScale();
    for (int n = 0; n < hands; ++n) {
        // Mostly full hands, some of the 13-tile shape (never a win).
        options.size = generator.uniform(0, 4) == 0 ? 13 : 14;
        const auto hand = generator.next(options);
        const auto laidDown = static_cast<uint8_t>(hand.melds.size());
        tagChiHuResult result;
        const bool won = logic.AnalyseChiHuCard(hand.counts, hand.melds.data(), laidDown, 0, 0, result) != 0;
        const bool expected = fourMeldsAndAPair(hand.counts, laidDown) || sevenPairs(hand.counts, laidDown);
        ASSERT_EQ(won, expected) << rulestest::notationOf(hand.counts) << " with " << int(laidDown) << " melds";
        wins += won ? 1 : 0;
    }
    // The sample must hold both outcomes in fair numbers to mean anything.
    EXPECT_GT(wins, hands / 10);
    EXPECT_LT(wins, hands * 9 / 10);
}

}  // namespace
