/*
 * Builds repeatable random hands from a seeded generator. next() settles the rules, the number of
 * laid-down melds and a mask of suits, then fills a count array from meld shapes and a pair or
 * from loose draws. The array is brought to its exact size before tiles are exchanged for wilds,
 * and that exchange keeps the total. The helpers read the counts so far to stay within four
 * copies, so an added tile must be counted before the next draw.
 */
#include "tests/rules/RandomHands.h"

#include <cstdlib>

#include "rules/GameLogic.h"

namespace rulestest {

using namespace rules;

namespace {

int total(const CardIndexArray& counts) {
    int sum = 0;
    for (uint8_t c : counts) sum += c;
    return sum;
}

// Indices 0-26 are three suits of nine and 27-33 the honours, so bit 3 stands for the honours: 30
// / 9 = 3.
bool inMask(int index, int suitMask) { return (suitMask >> (index / 9)) & 1; }

}  // namespace

int sampleScale() {
    const char* text = std::getenv("TAVUAN_RULES_SAMPLE_SCALE");
    // atoi gives 0 for text that is no number; the check below turns that into 1.
    const int scale = text ? std::atoi(text) : 1;
    return scale > 0 ? scale : 1;
}

uint8_t HandGenerator::drawTile(const CardIndexArray& used, int suitMask) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        const int index = uniform(0, MAX_CARD_KIND - 1);
        if (inMask(index, suitMask) && used[index] < 4) return static_cast<uint8_t>(index);
    }
    // When the random tries run out, the lowest tile with a copy left is taken whatever the mask
    // says.
    for (int index = 0; index < MAX_CARD_KIND; ++index) {
        if (used[index] < 4) return static_cast<uint8_t>(index);
    }
    return 0;
}

// Kinds 0-3 try a chow, 4 the dragon run, 5-9 a triplet. A try that does not fit is redrawn, and
// after 50 nothing is added, so the caller loops on the total.
void HandGenerator::addMeldShape(CardIndexArray& counts, int suitMask, int city) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        // Vesho hands get the dragon run often, so that wilds standing in for dragons are met.
        const int kind = city == CITY_VESHO && uniform(0, 2) == 0 ? 4 : uniform(0, 9);
        const int index = drawTile(counts, suitMask);
        if (kind < 4 && index < 27 && index % 9 <= 6 && counts[index + 1] < 4 && counts[index + 2] < 4) {
            for (int k = 0; k < 3; ++k) ++counts[index + k];
            return;
        }
        if (kind == 4 && city == CITY_VESHO && counts[31] < 4 && counts[32] < 4 && counts[33] < 4) {
            for (int d = 31; d <= 33; ++d) ++counts[d];
            return;
        }
        if (kind >= 5 && counts[index] <= 1) {
            counts[index] = static_cast<uint8_t>(counts[index] + 3);
            return;
        }
    }
}

RandomHand HandGenerator::next(const HandOptions& options) {
    RandomHand hand;
    if (options.rulesVary) {
        hand.city = uniform(0, 1);
        hand.queMen = static_cast<uint8_t>(uniform(0, 3) == 0);
    }
    if (options.city >= 0) hand.city = options.city;
    if (options.queMen >= 0) hand.queMen = static_cast<uint8_t>(options.queMen);
    const int meldCount = options.melds && uniform(0, 2) == 0 ? uniform(1, 3) : 0;
    // A hand of 14 with two melds keeps 8 tiles; a kong costs three like a peng.
    const int size = options.size - 3 * meldCount;
    // Suits to draw from: all, or one or two numbered suits with or without honours.
    const int suitMask = uniform(0, 2) == 0 ? 0xF : uniform(1, 15);
    CardIndexArray counts{};
    const int style = uniform(0, 2);
    if (style == 0) {
        while (total(counts) + 3 <= size - 2) addMeldShape(counts, suitMask, hand.city);
        const uint8_t eye = drawTile(counts, suitMask);
        // With three copies held only one more fits; the fill loop below makes up the difference.
        counts[eye] = static_cast<uint8_t>(std::min(4, counts[eye] + 2));
        // A few tiles swapped for others: near misses and other waits.
        for (int swaps = uniform(0, 2); swaps > 0; --swaps) {
            const int from = drawTile(CardIndexArray{}, 0xF);
            if (counts[from] == 0) continue;
            --counts[from];
            ++counts[drawTile(counts, suitMask)];
        }
    }
    while (total(counts) < size) ++counts[drawTile(counts, suitMask)];
    while (total(counts) > size) {
        const int index = uniform(0, MAX_CARD_KIND - 1);
        if (counts[index] > 0) --counts[index];
    }
    if (options.wilds && uniform(0, 1) == 0) {
        // Now and then a dragon as the wild tile, which then stands in for itself in a run.
        hand.magicIndex = static_cast<uint8_t>(uniform(0, 4) == 0 ? uniform(31, 33) : uniform(0, MAX_CARD_KIND - 1));
        // Up to four copies of the magic tile, taken in for other tiles.
        const int wanted = std::min(uniform(0, 4), size);
        // This ends because wanted is at most size: while copies are short, some other tile is
        // still held.
        while (counts[hand.magicIndex] < wanted) {
            const int index = uniform(0, MAX_CARD_KIND - 1);
            if (index == hand.magicIndex || counts[index] == 0) continue;
            --counts[index];
            ++counts[hand.magicIndex];
        }
    }
    hand.counts = counts;
    for (int m = 0; m < meldCount; ++m) {
        tagWeaveItem meld;
        meld.wKindOfWeave = uniform(0, 3) == 0 ? ACT_GANG : ACT_PENG;
        meld.cbCenterCard = CGameLogic::SwitchToCardData(drawTile(counts, suitMask));
        hand.melds.push_back(meld);
    }
    return hand;
}

}  // namespace rulestest
