#include "rules/ReadyDistance.h"

#include <algorithm>
#include <array>

namespace rules {

namespace {

constexpr int kSuitSize = 9;
constexpr int kHonourSize = 7;
constexpr int kFirstDragon = 4;  // in the honour block: 0x35, 0x36, 0x37
constexpr int kNone = -1;

// For one block of tiles (a numbered suit or the honours): the most partial melds (two tiles a
// third would complete, or a pair not taken as the head) that go with m complete melds and p
// heads (0 or 1), kNone where no split gives that many.
using BlockBest = std::array<std::array<int, 2>, MAX_WEAVE + 1>;

struct Block {
    std::array<uint8_t, kSuitSize> counts{};
    int size = kSuitSize;
    bool runs = true;       // numbered tiles make runs and their partial forms
    bool dragonRun = false;  // the honours under the Vesho rules: 0x35 0x36 0x37 is a meld
};

bool takes(Block& block, int a, int b, int c = -1) {
    if (block.counts[a] == 0 || block.counts[b] == 0 || (c >= 0 && block.counts[c] == 0)) return false;
    if (a == b && block.counts[a] < (c == a ? 3 : 2)) return false;
    --block.counts[a];
    --block.counts[b];
    if (c >= 0) --block.counts[c];
    return true;
}

void giveBack(Block& block, int a, int b, int c = -1) {
    ++block.counts[a];
    ++block.counts[b];
    if (c >= 0) ++block.counts[c];
}

// Every split of the block's tiles from index i on, each tile a part of a meld, a partial, the
// head, or left aside.
void search(Block& block, int i, int melds, int partials, int heads, BlockBest& best) {
    while (i < block.size && block.counts[i] == 0) ++i;
    if (i == block.size) {
        if (melds <= MAX_WEAVE) best[melds][heads] = std::max(best[melds][heads], partials);
        return;
    }
    auto tryPart = [&](int a, int b, int c, int meld, int partial, int head) {
        if (!takes(block, a, b, c)) return;
        search(block, i, melds + meld, partials + partial, heads + head, best);
        giveBack(block, a, b, c);
    };
    tryPart(i, i, i, 1, 0, 0);
    if (block.runs && i + 2 < block.size) tryPart(i, i + 1, i + 2, 1, 0, 0);
    if (block.dragonRun && i == kFirstDragon) tryPart(i, i + 1, i + 2, 1, 0, 0);
    if (heads == 0) tryPart(i, i, -1, 0, 0, 1);
    tryPart(i, i, -1, 0, 1, 0);
    if (block.runs && i + 1 < block.size) tryPart(i, i + 1, -1, 0, 1, 0);
    if (block.runs && i + 2 < block.size) tryPart(i, i + 2, -1, 0, 1, 0);
    if (block.dragonRun && i >= kFirstDragon) {
        for (int j = i + 1; j < kHonourSize; ++j) tryPart(i, j, -1, 0, 1, 0);
    }
    --block.counts[i];
    search(block, i + 1, melds, partials, heads, best);
    ++block.counts[i];
}

BlockBest bestOfBlock(Block block) {
    BlockBest best;
    for (auto& row : best) row.fill(kNone);
    search(block, 0, 0, 0, 0, best);
    return best;
}

// The blocks together: the most partials for each number of melds and heads.
BlockBest combined(const BlockBest& a, const BlockBest& b) {
    BlockBest sum;
    for (auto& row : sum) row.fill(kNone);
    for (int m1 = 0; m1 <= MAX_WEAVE; ++m1) {
        for (int p1 = 0; p1 < 2; ++p1) {
            if (a[m1][p1] == kNone) continue;
            for (int m2 = 0; m1 + m2 <= MAX_WEAVE; ++m2) {
                for (int p2 = 0; p1 + p2 < 2; ++p2) {
                    if (b[m2][p2] == kNone) continue;
                    sum[m1 + m2][p1 + p2] = std::max(sum[m1 + m2][p1 + p2], a[m1][p1] + b[m2][p2]);
                }
            }
        }
    }
    return sum;
}

// Four melds and a pair, `needed` of the melds still to be made from the hand: each missing meld
// costs two tiles, each partial saves one, the head one more.
int meldsAndPairDistance(const std::array<Block, 4>& blocks, int needed) {
    BlockBest total = bestOfBlock(blocks[0]);
    for (size_t b = 1; b < blocks.size(); ++b) total = combined(total, bestOfBlock(blocks[b]));
    int best = kNeverReady;
    for (int melds = 0; melds <= needed; ++melds) {
        for (int heads = 0; heads < 2; ++heads) {
            if (total[melds][heads] == kNone) continue;
            const int partials = std::min(total[melds][heads], needed - melds);
            best = std::min(best, 2 * (needed - melds) - partials - heads);
        }
    }
    return best;
}

int sevenPairsDistance(const std::array<Block, 4>& blocks, int wilds) {
    int pairs = 0, singles = 0;
    for (const Block& block : blocks) {
        for (int i = 0; i < block.size; ++i) {
            pairs += block.counts[i] / 2;  // four alike are two pairs
            singles += block.counts[i] % 2;
        }
    }
    const int matched = std::min(wilds, singles);
    return 6 - pairs - matched - (wilds - matched) / 2;
}

int numberedSuitOfMeld(const tagWeaveItem& meld) {
    return meld.wKindOfWeave == ACT_DRAGONS ? -1 : tiles::numberedSuit(meld.cbCenterCard);
}

}  // namespace

int ReadyDistance(const CGameLogic& logic, const CardIndexArray& hand, const tagWeaveItem* melds, uint8_t meldCount) {
    meldCount = std::min<uint8_t>(meldCount, MAX_WEAVE);
    const uint8_t magic = logic.GetMagicIndex();
    const int wilds = magic < MAX_CARD_KIND ? hand[magic] : 0;
    std::array<Block, 4> blocks;
    for (int suit = 0; suit < 4; ++suit) {
        Block& block = blocks[static_cast<size_t>(suit)];
        block.size = suit < 3 ? kSuitSize : kHonourSize;
        block.runs = suit < 3;
        block.dragonRun = suit == 3 && logic.GetGameCity() == CITY_VESHO;
        for (int i = 0; i < block.size; ++i) {
            const int index = suit * kSuitSize + i;
            block.counts[static_cast<size_t>(i)] = index == magic ? 0 : hand[static_cast<size_t>(index)];
        }
    }

    // Under the missing-suit rule one numbered suit goes, one the melds do not hold.
    std::array<bool, 3> suitCanGo{true, true, true};
    for (uint8_t m = 0; m < meldCount; ++m) {
        const int suit = numberedSuitOfMeld(melds[m]);
        if (suit >= 0) suitCanGo[static_cast<size_t>(suit)] = false;
    }
    const bool missingSuit = logic.GetQueMen() != 0;
    const bool sevenPairs = logic.GetGameCity() == CITY_QELARO && meldCount == 0;
    int best = kNeverReady;
    for (int gone = missingSuit ? 0 : -1; gone < (missingSuit ? 3 : 0); ++gone) {
        std::array<Block, 4> kept = blocks;
        if (gone >= 0) {
            if (!suitCanGo[static_cast<size_t>(gone)]) continue;
            kept[static_cast<size_t>(gone)].counts.fill(0);
        }
        const int shape = meldsAndPairDistance(kept, MAX_WEAVE - meldCount);
        if (shape != kNeverReady) best = std::min(best, shape - wilds);
        if (sevenPairs) best = std::min(best, sevenPairsDistance(kept, wilds));
    }
    return best == kNeverReady ? kNeverReady : std::max(best, -1);
}

}  // namespace rules
