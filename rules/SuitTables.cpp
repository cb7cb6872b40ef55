#include "rules/SuitTables.h"

#include <algorithm>
#include <array>


namespace rules::detail {

namespace {

constexpr int SUIT_SIZE = 9;
constexpr int DRAGON_OFFSET = 4;    // 0x35 0x36 0x37 within the honours
constexpr int MAX_BLOCK_TILES = 14;  // a whole hand
constexpr int MAX_WILDS = 3;         // four or more win outright, never substituted
constexpr int MAX_HELD = 4;
constexpr int CHOW_STARTS = 7;
constexpr int MELD_TYPES = CHOW_STARTS + SUIT_SIZE;  // chows at 0-6, then pengs at 0-8

using SuitCounts = std::array<uint8_t, SUIT_SIZE>;

// Complete blocks are packed three bits a count: a held block (at most four a tile) plus up to
// three wilds never needs more than seven.
constexpr int PACK_BITS = 3;
constexpr int PACK_LIMIT = (1 << PACK_BITS) - 1;

uint32_t pack(const SuitCounts& c) {
    uint32_t packed = 0;
    for (int i = SUIT_SIZE - 1; i >= 0; --i) packed = packed << PACK_BITS | c[i];
    return packed;
}

SuitCounts unpack(uint32_t packed) {
    SuitCounts c{};
    for (int i = 0; i < SUIT_SIZE; ++i, packed >>= PACK_BITS) c[i] = packed & PACK_LIMIT;
    return c;
}

int sum(const SuitCounts& c) {
    int total = 0;
    for (uint8_t n : c) total += n;
    return total;
}

void applyMeld(SuitCounts& c, int type, int sign) {
    if (type < CHOW_STARTS) {
        for (int k = 0; k < 3; ++k) c[type + k] = static_cast<uint8_t>(c[type + k] + sign);
    } else {
        c[type - CHOW_STARTS] = static_cast<uint8_t>(c[type - CHOW_STARTS] + 3 * sign);
    }
}

void recordWithAndWithoutPair(const SuitCounts& c, std::vector<uint32_t>& out) {
    const auto fits = [](const SuitCounts& b) {
        return sum(b) <= MAX_BLOCK_TILES &&
               std::all_of(b.begin(), b.end(), [](uint8_t n) { return n <= PACK_LIMIT; });
    };
    if (fits(c)) out.push_back(pack(c));
    for (int x = 0; x < SUIT_SIZE; ++x) {
        SuitCounts withPair = c;
        withPair[x] = static_cast<uint8_t>(withPair[x] + 2);
        if (fits(withPair)) out.push_back(pack(withPair));
    }
}

// Every multiset of at most meldsLeft melds from type on (each index holds one peng at most,
// as in the candidate search), each with and without a pair.
void collectCompleteSuits(SuitCounts& c, int type, int meldsLeft, std::vector<uint32_t>& out) {
    recordWithAndWithoutPair(c, out);
    if (meldsLeft == 0) return;
    for (int t = type; t < MELD_TYPES; ++t) {
        applyMeld(c, t, 1);
        collectCompleteSuits(c, t < CHOW_STARTS ? t : t + 1, meldsLeft - 1, out);
        applyMeld(c, t, -1);
    }
}

// Positions of a suit where a wild may stand in, given the positions holding a tile (bit x for
// index x): next to a held tile for ranks 2-8, at or below one for rank 1, on one for rank 9 (see
// isWorthSubstituting).
constexpr uint16_t worthMask(uint16_t held) {
    return static_cast<uint16_t>(held | ((held >> 1) & 0x0FF) | ((held << 1) & 0x0FE));
}

constexpr bool worth(uint16_t held, int x) { return (worthMask(held) >> x & 1) != 0; }
constexpr uint16_t bit(int x) { return static_cast<uint16_t>(1u << x); }

// Takes multisets of up to three wilds back out of a complete suit; what is left held completes
// with those wilds when the substitution order reaches them. The key and the held positions
// follow every change; counts above four fall outside the table.
class HeldSuitMarker {
public:
    HeldSuitMarker(const SuitCounts& complete, std::vector<uint8_t>& table) : held_(complete), table_(table) {
        for (int i = 0; i < SUIT_SIZE; ++i) {
            key_ += held_[i] * KEY_WEIGHTS[i];
            over_ += held_[i] > MAX_HELD ? 1 : 0;
            if (held_[i] > 0) nonEmpty_ |= bit(i);
        }
    }

    void markAll() {
        mark(0x11);
        for (int x = 0; x < SUIT_SIZE; ++x) {
            if (!take(x)) continue;
            if (worth(nonEmpty_, x)) mark(0x22);
            for (int y = x; y < SUIT_SIZE; ++y) {
                if (!take(y)) continue;
                // Two wilds: x first, then y next to what is there by then; or the other way.
                const bool ascending = worth(nonEmpty_, x) && worth(nonEmpty_ | bit(x), y);
                const bool either = ascending || (worth(nonEmpty_, y) && worth(nonEmpty_ | bit(y), x));
                mark(static_cast<uint8_t>((either ? 0x04 : 0) | (ascending ? 0x40 : 0)));
                // Taking a third tile out only narrows where the first two may go, so without the
                // ascending order here no third wild helps. The third is only looked at, not taken:
                // the innermost loop runs most.
                for (int z = y; ascending && z < SUIT_SIZE; ++z) {
                    const int count = held_[z];
                    if (count == 0) continue;
                    const int over = over_ - (count == MAX_HELD + 1 ? 1 : 0);
                    if (over != 0) continue;
                    const uint16_t rest = count == 1 ? static_cast<uint16_t>(nonEmpty_ & ~bit(z)) : nonEmpty_;
                    const bool inOrder =
                        worth(rest, x) && worth(rest | bit(x), y) && worth(rest | bit(x) | bit(y), z);
                    if (inOrder) table_[key_ - KEY_WEIGHTS[z]] |= 0x88;
                }
                giveBack(y);
            }
            giveBack(x);
        }
    }

private:
    bool take(int x) {
        if (held_[x] == 0) return false;
        if (held_[x] == MAX_HELD + 1) --over_;
        --held_[x];
        key_ -= KEY_WEIGHTS[x];
        if (held_[x] == 0) nonEmpty_ = static_cast<uint16_t>(nonEmpty_ & ~bit(x));
        return true;
    }

    void giveBack(int x) {
        ++held_[x];
        if (held_[x] == MAX_HELD + 1) ++over_;
        key_ += KEY_WEIGHTS[x];
        nonEmpty_ |= bit(x);
    }

    void mark(uint8_t bits) {
        if (over_ == 0 && bits != 0) table_[key_] |= bits;
    }

    SuitCounts held_;
    std::vector<uint8_t>& table_;
    uint32_t key_ = 0;
    int over_ = 0;
    uint16_t nonEmpty_ = 0;
};

std::vector<uint8_t> buildSuitTable() {
    std::vector<uint32_t> complete;
    SuitCounts empty{};
    collectCompleteSuits(empty, 0, MAX_BLOCK_TILES / 3, complete);
    std::sort(complete.begin(), complete.end());
    complete.erase(std::unique(complete.begin(), complete.end()), complete.end());
    std::vector<uint8_t> table(SUIT_KEYS, 0);
    for (uint32_t packed : complete) HeldSuitMarker(unpack(packed), table).markAll();
    return table;
}

// An honour count on its own: 0 nothing or a peng, 1 the pair (with or without a peng), -1
// neither (one peng an index at most).
int honourShape(int held) {
    if (held == 0 || held == 3) return 0;
    if (held == 2 || held == 5) return 1;
    return -1;
}

// Ways of placing wilds so far: bit p of ways[w] set when w wilds are placed with p pairs formed.
using PlacedWilds = std::array<uint8_t, MAX_WILDS + 1>;

// Adds one honour held `held` times, of which `own` are left for pengs and the pair (the rest go
// into dragon runs). A wild stands in for an honour only where it is held.
PlacedWilds addHonour(const PlacedWilds& ways, int held, int own) {
    PlacedWilds next{};
    const int maxHere = held > 0 ? MAX_WILDS : 0;
    for (int used = 0; used <= MAX_WILDS; ++used) {
        if (ways[used] == 0) continue;
        for (int s = 0; s <= maxHere && used + s <= MAX_WILDS; ++s) {
            const int shape = honourShape(own + s);
            if (shape >= 0) next[used + s] |= static_cast<uint8_t>((ways[used] << shape) & 3);
        }
    }
    return next;
}

// Bit w: w wilds complete the honours, with the pair where the size calls for one.
uint8_t wildMask(const PlacedWilds& ways, int size) {
    uint8_t mask = 0;
    for (int w = 0; w <= MAX_WILDS; ++w) {
        const int residue = (size + w) % 3;
        if (residue != 1 && (ways[w] & (residue == 2 ? 2 : 1))) mask |= static_cast<uint8_t>(1u << w);
    }
    return mask;
}

std::vector<uint8_t> buildHonourTable() {
    constexpr int WINDS = DRAGON_OFFSET;
    constexpr uint32_t WIND_KEYS = 625;  // 5^4
    // The four winds first, once for every way they can be held.
    std::vector<PlacedWilds> windWays(WIND_KEYS);
    std::vector<int> windSizes(WIND_KEYS);
    for (uint32_t key = 0; key < WIND_KEYS; ++key) {
        PlacedWilds ways{1, 0, 0, 0};
        uint32_t rest = key;
        int size = 0;
        for (int i = 0; i < WINDS; ++i, rest /= 5) {
            const int held = static_cast<int>(rest % 5);
            ways = addHonour(ways, held, held);
            size += held;
        }
        windWays[key] = ways;
        windSizes[key] = size;
    }
    std::vector<uint8_t> table(HONOUR_KEYS, 0);
    for (int d0 = 0; d0 <= MAX_HELD; ++d0) {
        for (int d1 = 0; d1 <= MAX_HELD; ++d1) {
            for (int d2 = 0; d2 <= MAX_HELD; ++d2) {
                const uint32_t dragonKey = (d0 + 5 * d1 + 25 * d2) * WIND_KEYS;
                const int maxRuns = std::min({d0, d1, d2});
                for (uint32_t winds = 0; winds < WIND_KEYS; ++winds) {
                    const int size = windSizes[winds] + d0 + d1 + d2;
                    if (size > MAX_BLOCK_TILES) continue;
                    uint8_t masks[2] = {};
                    for (int runs = 0; runs <= maxRuns; ++runs) {
                        PlacedWilds ways = windWays[winds];
                        ways = addHonour(ways, d0, d0 - runs);
                        ways = addHonour(ways, d1, d1 - runs);
                        ways = addHonour(ways, d2, d2 - runs);
                        const uint8_t mask = wildMask(ways, size);
                        if (runs == 0) masks[0] = mask;
                        masks[1] |= mask;
                    }
                    table[dragonKey + winds] = static_cast<uint8_t>(masks[0] | masks[1] << 4);
                }
            }
        }
    }
    return table;
}

}  // namespace

WinTables buildWinTables() {
    WinTables tables;
    tables.suits = buildSuitTable();
    tables.honours = buildHonourTable();
    return tables;
}

const WinTables& winTables() {
    static const WinTables tables = buildWinTables();
    return tables;
}

}  // namespace rules::detail
