#include "rules/HandSummary.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "rules/CandidateSearch.h"
#include "rules/SubstitutionOrder.h"
#include "rules/SuitTables.h"
#include "rules/WinSearch.h"

namespace rules::detail {

namespace {

constexpr int MAX_WILDS = 3;
constexpr int MAX_HELD = 4;

constexpr int blockOf(int index) { return index < HONOUR_START ? index / SUIT_SIZE : 3; }

constexpr uint32_t keyWeight(int index) {
    return KEY_WEIGHTS[index < HONOUR_START ? index % SUIT_SIZE : index - HONOUR_START];
}

constexpr int isOdd(int count) { return (count | 2) == 3 ? 1 : 0; }

// A count the tables do not cover: a fifth copy, or any tile on an index that has no tile.
constexpr int outOfRange(int index, int count) {
    return index < MAX_CARD_KIND ? (count > MAX_HELD ? 1 : 0) : (count > 0 ? 1 : 0);
}

// Eight counts at a time in one little-endian 64-bit word, for the common case of counts a real
// hand can hold (at most four a tile).
namespace swar {

constexpr uint64_t ONES = 0x0101010101010101ull;
constexpr uint64_t HIGH_BITS = 0x8080808080808080ull;
constexpr uint64_t LOW_BITS = ~HIGH_BITS;

inline uint64_t load(const uint8_t* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// High bit of every byte above four.
constexpr uint64_t aboveFour(uint64_t word) { return (((word & LOW_BITS) + 0x7B * ONES) | word) & HIGH_BITS; }

// One in each byte that is zero, nought elsewhere.
constexpr uint64_t zeroBytes(uint64_t word) {
    const uint64_t nonZero = ((word & LOW_BITS) + LOW_BITS) | word;
    return (~nonZero & HIGH_BITS) >> 7;
}

// One in each byte holding 1 or 3.
constexpr uint64_t oddCounts(uint64_t word) { return zeroBytes((word | 2 * ONES) ^ 3 * ONES); }

// Sum of eight counts of at most four each.
constexpr int byteSum(uint64_t word) { return static_cast<int>((word * ONES) >> 56); }

// Sum of count i times 5^i over eight counts of at most four each, pairing digits in three steps.
constexpr uint32_t baseFiveKey(uint64_t word) {
    const uint64_t pairs = (word & 0x00FF00FF00FF00FFull) + ((word >> 8) & 0x00FF00FF00FF00FFull) * 5;
    const uint64_t quads = (pairs & 0x0000FFFF0000FFFFull) + ((pairs >> 16) & 0x0000FFFF0000FFFFull) * 25;
    return static_cast<uint32_t>((quads & 0xFFFFFFFFull) + (quads >> 32) * 625);
}

}  // namespace swar

}  // namespace

HandSummary::HandSummary(const CardIndexArray& counts, const tagWeaveItem* weaveItems,
                         uint8_t weaveCount, const WinRules& rules)
    : rules_(rules),
      tables_(&winTables()),
      hasMagic_(rules.magicIndex < MAX_CARD_KIND),
      rawWeaveCount_(weaveCount),
      weaveCount_(std::min(weaveCount, MAX_WEAVE)),
      rest_(counts) {
    for (int w = 0; w < weaveCount_; ++w) {
        const int suit = tiles::numberedSuit(weaveItems[w].cbCenterCard);
        if (suit >= 0) meldSuits_ = static_cast<uint8_t>(meldSuits_ | 1u << suit);
    }
    if (hasMagic_) {
        magic_ = rest_[rules.magicIndex];
        rest_[rules.magicIndex] = 0;
    }
    if (!tallyHeldLikeAHand()) tallyEachCount();
    total_ = magic_;
    for (int b = 0; b < BLOCKS; ++b) {
        total_ += sizes_[b];
        lookUp(b);
    }
}

bool HandSummary::tallyHeldLikeAHand() {
    const uint8_t* bytes = rest_.data();
    // Indices 0-33 at most four (words at 0, 8, 16, 24 and two bytes at 32), 34-41 empty.
    const uint64_t words[4] = {swar::load(bytes), swar::load(bytes + 8), swar::load(bytes + 16),
                               swar::load(bytes + 24)};
    const uint64_t lastTiles = swar::load(bytes + 32) & 0xFFFF;
    const uint64_t noTiles = swar::load(bytes + MAX_INDEX - 8);
    const uint64_t above = swar::aboveFour(words[0]) | swar::aboveFour(words[1]) | swar::aboveFour(words[2]) |
                           swar::aboveFour(words[3]) | swar::aboveFour(lastTiles);
    if (above != 0 || noTiles != 0) return false;
    oddIndices_ = swar::byteSum(swar::oddCounts(words[0]) + swar::oddCounts(words[1]) + swar::oddCounts(words[2]) +
                                swar::oddCounts(words[3]) + swar::oddCounts(lastTiles));
    for (int b = 0; b < BLOCKS; ++b) {
        // Eight counts of the block in one word; a suit's ninth comes on its own (the honours'
        // eighth is index 34, empty here).
        const uint64_t eight = swar::load(bytes + b * SUIT_SIZE);
        const int ninth = b < 3 ? bytes[b * SUIT_SIZE + 8] : 0;
        keys_[b] = swar::baseFiveKey(eight) + static_cast<uint32_t>(ninth) * KEY_WEIGHTS[8];
        sizes_[b] = swar::byteSum(eight) + ninth;
    }
    return true;
}

void HandSummary::tallyEachCount() {
    oddIndices_ = 0;
    for (int b = 0; b < BLOCKS; ++b) {
        const uint8_t* c = rest_.data() + b * SUIT_SIZE;
        const int tiles = b < 3 ? SUIT_SIZE : MAX_CARD_KIND - HONOUR_START;
        int size = 0;
        int odd = 0;
        int out = 0;
        uint32_t key = 0;
        for (int i = tiles - 1; i >= 0; --i) {
            key = key * 5 + c[i];
            size += c[i];
            odd += isOdd(c[i]);
            out += c[i] > MAX_HELD ? 1 : 0;
        }
        // Indices 34-41 hold no tile: anything there is left to the direct search.
        for (int i = tiles; b == 3 && i < HONOUR_SIZE; ++i) {
            size += c[i];
            odd += isOdd(c[i]);
            out += c[i] > 0 ? 1 : 0;
        }
        sizes_[b] = size;
        keys_[b] = key;
        outOfRange_[b] = out;
        oddIndices_ += odd;
    }
}

void HandSummary::lookUp(int block) {
    if (outOfRange_[block] != 0) return;
    entries_[block] = block < 3 ? tables_->suits[keys_[block]] : tables_->honours[keys_[block]];
}

uint8_t HandSummary::count(int index) const {
    return hasMagic_ && index == rules_.magicIndex ? static_cast<uint8_t>(magic_) : rest_[index];
}

bool HandSummary::add(int index) {
    if (count(index) == 255) return false;
    change(index, 1);
    return true;
}

void HandSummary::remove(int index) { change(index, -1); }

void HandSummary::change(int index, int delta) {
    total_ += delta;
    if (hasMagic_ && index == rules_.magicIndex) {
        magic_ += delta;
        return;
    }
    const int before = rest_[index];
    const int after = before + delta;
    rest_[index] = static_cast<uint8_t>(after);
    const int block = blockOf(index);
    sizes_[block] += delta;
    // Keys are linear in the counts, so they stay right through counts the tables do not cover.
    if (index < MAX_CARD_KIND) keys_[block] += static_cast<uint32_t>(delta) * keyWeight(index);
    outOfRange_[block] += outOfRange(index, after) - outOfRange(index, before);
    oddIndices_ += isOdd(after) - isOdd(before);
    lookUp(block);
}

uint32_t HandSummary::huKind() const {
    uint8_t code = 0;
    if (rules_.queMen != 0) {
        code = queYiSeCode();
        if (code == 0) return HU_KIND_NONE;
    }
    if (hasMagic_ && (magic_ == 4 || magic_ == 5)) return HU_KIND_FOUR_MAGIC;
    if (sevenPairs()) return HU_KIND_SEVEN_PAIRS;
    return winsByMelds(code) ? HU_KIND_NORMAL : HU_KIND_NONE;
}

uint8_t HandSummary::queYiSeCode() const {
    uint8_t code = 0;
    for (int suit = 0; suit < 3; ++suit) {
        if (sizes_[suit] > 0 || (meldSuits_ >> suit & 1)) continue;
        if (code != 0) return 1;
        code = static_cast<uint8_t>(5 + suit);
    }
    return code;
}

bool HandSummary::sevenPairs() const {
    if (rules_.cityType != CITY_QELARO || rawWeaveCount_ != 0 || total_ != 14) return false;
    if (!hasMagic_) return oddIndices_ == 0;
    return magic_ >= oddIndices_ && (magic_ - oddIndices_) % 2 == 0;
}

bool HandSummary::winsByMelds(uint8_t queYiSeCode) const {
    const int wilds = hasMagic_ ? magic_ : 0;
    if (wilds > MAX_WILDS) return false;
    const int needed = neededMeldsForSize(total_, weaveCount_);
    if (needed < 0) return false;
    if (needed == 0) {
        return lonePairWins(fullCounts(), weaveCount_, rules_.magicIndex, rules_.cityType, queYiSeCode);
    }
    if (wilds == 0) {
        // Every block complete on its own, the pair in exactly one (never in all four).
        bool complete = true;
        int pairs = 0;
        for (int b = 0; b < BLOCKS; ++b) {
            complete = complete && (blockWildMask(b, 0) & 1) != 0;
            pairs += sizes_[b] % 3 == 2 ? 1 : 0;
        }
        return complete && pairs == 1;
    }
    // Wilds never go into the suit the hand must lack.
    const int skipped = hasMagic_ ? skippedSuitStart(queYiSeCode) : -1;
    uint8_t masks[BLOCKS];
    for (int b = 0; b < BLOCKS; ++b) {
        masks[b] = blockWildMask(b, wilds);
        if (b * SUIT_SIZE == skipped) masks[b] &= 1;
    }
    return combineBlocks(masks, sizes_, wilds);
}

uint8_t HandSummary::blockWildMask(int block, int wilds) const {
    if (outOfRange_[block] == 0) {
        if (block < 3) return suitWildMask(entries_[block], wilds);
        return honourWildMask(entries_[block], rules_.cityType == CITY_VESHO);
    }
    if (block < 3) return searchSuitWildMask(rest_.data() + block * SUIT_SIZE, wilds);
    const int noStandIns[3] = {};
    return searchHonourWildMask(rest_.data() + HONOUR_START, wilds, rules_.cityType,
                                dragonRuns(rest_, noStandIns));
}

NextTileHint HandSummary::nextTileHint() const {
    NextTileHint hint;
    if (hasMagic_) return hint;
    // Without wilds every block but the one receiving the tile must already be complete.
    int incomplete = 0;
    uint8_t open = 0;
    for (int b = 0; b < BLOCKS; ++b) {
        if (blockWildMask(b, 0) & 1) continue;
        ++incomplete;
        open = static_cast<uint8_t>(1u << b);
    }
    hint.blocks = incomplete == 0 ? 0x0F : incomplete == 1 ? open : 0;
    hint.sevenPairs = rules_.cityType == CITY_QELARO && rawWeaveCount_ == 0 && total_ == 13 &&
                      oddIndices_ <= 1;
    return hint;
}

bool NextTileHint::worthTrying(const HandSummary& hand, int index) const {
    if (blocks >> blockOf(index) & 1) return true;
    // A tile added to none or two copies leaves an odd count, which no seven pairs hold.
    const uint8_t held = hand.count(index);
    return sevenPairs && held != 0 && held != 2;
}

CardIndexArray HandSummary::fullCounts() const {
    CardIndexArray counts = rest_;
    if (hasMagic_) counts[rules_.magicIndex] = static_cast<uint8_t>(magic_);
    return counts;
}

}  // namespace rules::detail
