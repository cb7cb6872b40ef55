/*
 * Turns a win into a mask of kHu bits and gives scoring items their values. huKindBits sets the
 * bits for the kind of win and adds those from veshoItems, which handles the items that need no
 * shape and then has bestShapeItems replace the wild tiles with concrete ones. Each resulting hand
 * is split by handShapes, judged by shapeItems and weighed by itemsValue, so the value table
 * decides which reading of the hand is kept.
 */
#include "server/game/HandTypes.h"

#include <algorithm>

namespace server::game {

namespace {

constexpr std::pair<uint32_t, int> kItemValues[] = {
    {kHuKaZi, 1},     {kHuLianLiu, 1},   {kHuLianJiu, 2},  {kHuBanBanGao, 2},
    {kHuDaJiangMo, 1}, {kHuQingYiSe, 2}, {kHuJinGouDiao, 2}, {kHuGangKai, 2},
};

uint32_t shapeItems(const WinContext& win, const HandShape& shape, const Counts& tiles, uint8_t winIndex,
                    bool winTileReal) {
    const TableRule& rule = win.rule;
    uint32_t bits = 0;
    std::array<int, rules::MAX_CARD_KIND> runsAt{};
    for (const HandSet& set : shape.sets) {
        if (set.kind == SetKind::Run) {
            ++runsAt[set.index];
        }
    }
    if (rule.wKaZi && winTileReal) {
        for (const HandSet& set : shape.sets) {
            // The winning tile must be the middle of a run: winning on index 4 counts with the run
            // 3, 4, 5, but not with 4, 5, 6. A wild winning tile is excluded because it has no
            // fixed place.
            if (set.kind == SetKind::Run && set.index + 1 == winIndex) {
                bits |= kHuKaZi;
            }
        }
    }
    if (rule.wLianJiu) {
        for (int suit = 0; suit < 3; ++suit) {
            int base = suit * 9;
            // Runs starting at ranks 1, 4 and 7 of one suit cover 1 to 9.
            if (runsAt[base] && runsAt[base + 3] && runsAt[base + 6]) {
                bits |= kHuLianJiu;
            }
        }
        // Nine in a row always contains six in a row, so the smaller item is given only when the
        // larger one is absent.
        if (!(bits & kHuLianJiu)) {
            for (int i = 0; i < 27; ++i) {
                // The second run starts three higher and must stay in the suit: i % 9 = 3 pairs
                // 4-5-6 with 7-8-9, the highest case.
                if (i % 9 <= 3 && runsAt[i] && runsAt[i + 3]) {
                    bits |= kHuLianLiu;
                }
            }
        }
    }
    if (rule.wBanBanGao && std::any_of(runsAt.begin(), runsAt.end(), [](int n) { return n >= 2; })) {
        bits |= kHuBanBanGao;
    }
    if (rule.wDaJiangMo && shape.pairIndex < 27) {
        // Index 13 gives 13 % 9 + 1 = 5, so a pair of fives in the second suit qualifies.
        int rank = shape.pairIndex % 9 + 1;
        if (rank == 2 || rank == 5 || rank == 8) {
            bits |= kHuDaJiangMo;
        }
    }
    int suitSeen = -1;
    bool oneSuit = true;
    // A tile outside the numbered suits or a second suit clears oneSuit for good; later tiles
    // cannot set it again. Wild tiles are judged by the kind they currently stand for.
    auto note = [&](uint8_t value) {
        int suit = rules::tiles::numberedSuit(value);
        if (suit < 0 || (suitSeen >= 0 && suit != suitSeen)) {
            oneSuit = false;
        }
        suitSeen = suit;
    };
    for (uint8_t i = 0; i < rules::MAX_CARD_KIND; ++i) {
        if (tiles[i] > 0) {
            note(rules::tiles::toValue(i));
        }
    }
    for (const rules::tagWeaveItem& meld : win.melds) {
        note(meld.cbCenterCard);
    }
    if (oneSuit && suitSeen >= 0) {
        bits |= kHuQingYiSe;
    }
    return bits;
}

// Tries every reading of the wild tiles (as any tile kinds, in non-decreasing order) and keeps the
// items of the best-valued shape.
void bestShapeItems(const WinContext& win, Counts tiles, int wildLeft, uint8_t from, uint8_t winIndex,
                    bool winTileReal, uint32_t& best, int& bestValue) {
    if (wildLeft == 0) {
        int setsNeeded = 4 - static_cast<int>(win.melds.size());
        // win.hand must already include the winning tile, since handShapes returns nothing unless
        // the count is setsNeeded * 3 + 2.
        for (const HandShape& shape : handShapes(tiles, setsNeeded, !win.rule.qelaro())) {
            uint32_t bits = shapeItems(win, shape, tiles, winIndex, winTileReal);
            int value = itemsValue(bits);
            if (value > bestValue) {
                best = bits;
                bestValue = value;
            }
        }
        return;
    }
    for (uint8_t kind = from; kind < rules::MAX_CARD_KIND; ++kind) {
        // No reading may use a fifth copy of a tile.
        if (tiles[kind] >= 4) {
            continue;
        }
        ++tiles[kind];
        // Passing kind on as the new start tries two wild tiles as kinds 3 and 7 once, not again
        // as 7 and 3, while still allowing both to be the same kind.
        bestShapeItems(win, tiles, wildLeft - 1, kind, winIndex, winTileReal, best, bestValue);
        --tiles[kind];
    }
}

}  // namespace

int itemValue(uint32_t bit) {
    for (const auto& [item, value] : kItemValues) {
        // Matches a single bit exactly; a combined mask gives 0 here and belongs in itemsValue.
        if (item == bit) {
            return value;
        }
    }
    return 0;
}

int itemsValue(uint32_t bits) {
    int total = 0;
    for (const auto& [item, value] : kItemValues) {
        if (bits & item) {
            total += value;
        }
    }
    return total;
}

uint32_t veshoItems(const WinContext& win) {
    if (win.rule.qelaro()) {
        return 0;
    }
    uint32_t bits = 0;
    if (win.selfDrawn && win.afterKong) {
        bits |= kHuGangKai;
    }
    if (win.melds.size() == 4) {
        bits |= kHuJinGouDiao;
    }
    // Seven pairs leave here as well, carrying only the items found so far; huKindBits reports
    // that kind itself.
    if (win.chiHuKind != rules::HU_KIND_NORMAL) {
        return bits;  // four wild tiles: no shape to read
    }
    Counts tiles = win.hand;
    int wild = 0;
    if (win.magicTile != 0) {
        uint8_t magicIndex = rules::tiles::toIndex(win.magicTile);
        wild = tiles[magicIndex];
        // Wild tiles come out of the counts so that they are not fixed to their own face; the
        // search may still put them back as that kind.
        tiles[magicIndex] = 0;
    }
    bool winTileReal = win.magicTile == 0 || win.winTile != win.magicTile;
    uint32_t best = 0;
    // Starts below any real value, so that a shape worth 0 is still accepted.
    int bestValue = -1;
    bestShapeItems(win, tiles, wild, 0, rules::tiles::toIndex(win.winTile), winTileReal, best, bestValue);
    return bits | (bestValue >= 0 ? best : 0);
}

uint32_t huKindBits(const WinContext& win) {
    uint32_t bits = kHuWin;
    if (win.selfDrawn) {
        bits |= kHuSelfDrawn;
    }
    if (win.chiHuKind == rules::HU_KIND_SEVEN_PAIRS) {
        bits |= kHuSevenPairs;
    }
    if (win.chiHuKind == rules::HU_KIND_FOUR_MAGIC) {
        bits |= kHuFourMagic;
    }
    return bits | veshoItems(win);
}

}  // namespace server::game
