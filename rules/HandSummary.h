#pragma once
// A hand prepared for the win test: the table key and size of each block (three numbered suits and
// the honours, wild tiles taken out) and the tallies that the missing-suit, four-wilds and
// seven-pairs tests read. The ready-hand searches take one tile out and put candidates in one at a
// time; each change costs a table look-up for one block instead of a fresh analysis.
#include <cstdint>

#include "rules/RuleRecords.h"

namespace rules::detail {

struct WinTables;
class HandSummary;

// Which next tiles can possibly complete a hand: without a wild tile only one in the single block
// not yet complete, or one making the seventh pair. A wild tile keeps every tile in.
struct NextTileHint {
    uint8_t blocks = 0x0F;   // bit b: a tile of block b may complete the melds
    bool sevenPairs = true;  // a tile may complete seven pairs
    bool worthTrying(const HandSummary& hand, int index) const;
};

struct WinRules {
    uint8_t magicIndex = NO_MAGIC_INDEX;  // below MAX_CARD_KIND or NO_MAGIC_INDEX
    int cityType = CITY_QELARO;
    uint8_t queMen = 0;
};

class HandSummary {
public:
    HandSummary(const CardIndexArray& counts, const tagWeaveItem* weaveItems, uint8_t weaveCount,
                const WinRules& rules);

    uint8_t count(int index) const;
    // One more tile of an index (0-41); false, and nothing changed, when the count is already 255.
    bool add(int index);
    // One tile fewer of an index the hand holds.
    void remove(int index);

    // HU_KIND_* of the win test for this hand with no right bits passed in.
    uint32_t huKind() const;
    // Cheap test of which tiles are worth adding when looking for a win with one more tile.
    NextTileHint nextTileHint() const;

private:
    // Fills the keys, sizes and odd counts; false, and nothing filled, for counts no hand holds.
    bool tallyHeldLikeAHand();
    void tallyEachCount();
    void change(int index, int delta);
    uint8_t queYiSeCode() const;
    bool sevenPairs() const;
    bool winsByMelds(uint8_t queYiSeCode) const;
    void lookUp(int block);
    uint8_t blockWildMask(int block, int wilds) const;
    CardIndexArray fullCounts() const;

    WinRules rules_;
    const WinTables* tables_;
    bool hasMagic_;
    uint8_t rawWeaveCount_;
    uint8_t weaveCount_;        // at most MAX_WEAVE
    uint8_t meldSuits_ = 0;     // bit s: a laid-down meld lies in numbered suit s
    CardIndexArray rest_{};     // the hand without its magic tiles
    int magic_ = 0;             // magic tiles held
    int total_ = 0;             // every tile, magic ones included
    int oddIndices_ = 0;        // indices other than the magic one holding 1 or 3 tiles
    uint32_t keys_[4] = {};     // table key of each block (valid when nothing is out of range)
    int sizes_[4] = {};         // tiles of each block
    int outOfRange_[4] = {};    // counts a table does not cover: above four, or on indices 34-41
    uint8_t entries_[4] = {};   // table entry of each block, when nothing is out of range
};

}  // namespace rules::detail
