/*
 * Looks up tile places for the view seats in position tables and converts the records to vectors.
 * Indices are clamped or wrapped before a lookup, and a missing record gives a fallback instead of
 * a failure. Hand rows of seats 0 and 2 run vertically, the others horizontally. riverZOrder reads
 * no table and works out the drawing order from seat and index.
 */
#include "gametable/TilePositions.h"

#include <algorithm>

#include "app/DataTable.h"
#include "app/TableRows.h"

namespace tablepos {
namespace {

constexpr int kRiverPlaces = 60;
// A layer is two rows of ten, so the 60 places make three layers.
constexpr int kRiverLayer = 20;
constexpr int kRiverRow = 10;
constexpr float kFallbackBaseLine = 125;

bool isSide(int viewSeat) { return viewSeat == 0 || viewSeat == 2; }

template <typename Table>
const HandCardPosRecord* handRecord(int viewSeat) {
    return DataTable<Table>::GetInstance()->FindEntry(static_cast<uint32_t>(viewSeat));
}

template <typename Table>
const OutCardPosRecord* riverRecord(int index) {
    return DataTable<Table>::GetInstance()->FindEntry(static_cast<uint32_t>(index));
}

template <typename Table>
const PengCardPosRecord* meldRecord(int index) {
    return DataTable<Table>::GetInstance()->FindEntry(static_cast<uint32_t>(index));
}

}  // namespace

HandRow handRow(int viewSeat, int weaveCount, bool atGameEnd) {
    const HandCardPosRecord* record = atGameEnd ? handRecord<GameEndUserCardPos>(viewSeat)
                                                : handRecord<UserHandCardPos>(viewSeat);
    HandRow row;
    if (!record) {
        row.start = engine::Vec2(0, kFallbackBaseLine);
        // Side seats step 30 in y, the others 76 in x, so the tiles still spread out.
        row.step = engine::Vec2(isSide(viewSeat) ? 0 : 76, isSide(viewSeat) ? 30 : 0);
        return row;
    }
    // The count is a subscript into the start arrays below, so it must stay within 0-4.
    int melds = std::clamp(weaveCount, 0, 4);
    auto step = static_cast<float>(record->nCardStep);
    auto gap = static_cast<float>(record->nSendCardGap);
    // Melds shift the start along the row's own axis only: y for a side seat, x for the others.
    // The other coordinate is always entry 0.
    if (isSide(viewSeat)) {
        row.start = engine::Vec2(static_cast<float>(record->nStartX[0]), static_cast<float>(record->nStartY[melds]));
        row.step = engine::Vec2(0, step);
        row.drawnGap = engine::Vec2(0, gap);
    } else {
        row.start = engine::Vec2(static_cast<float>(record->nStartX[melds]), static_cast<float>(record->nStartY[0]));
        row.step = engine::Vec2(step, 0);
        row.drawnGap = engine::Vec2(gap, 0);
    }
    return row;
}

MeldSlot meldSlot(int viewSeat, int weaveIndex) {
    int index = std::clamp(weaveIndex, 0, 3);
    const PengCardPosRecord* record = nullptr;
    switch (viewSeat) {
        case 0: record = meldRecord<RightPengCardPos>(index); break;
        case 2: record = meldRecord<LeftPengCardPos>(index); break;
        case 3: record = meldRecord<TopPengCardPos>(index); break;
        default: record = meldRecord<UnderPengCardPos>(index); break;
    }
    MeldSlot slot;
    if (!record) return slot;
    slot.first = engine::Vec2(static_cast<float>(record->nPosX), static_cast<float>(record->nPosY));
    slot.step = engine::Vec2(static_cast<float>(record->nStepX), static_cast<float>(record->nStepY));
    slot.gangLift = static_cast<float>(record->nGangLift);
    return slot;
}

engine::Vec2 riverPosition(int viewSeat, int index) {
    // Discard 60 wraps to place 0 and discard 75 to place 15; a negative index counts as 0.
    int place = std::max(index, 0) % kRiverPlaces;
    const OutCardPosRecord* record = nullptr;
    switch (viewSeat) {
        case 0: record = riverRecord<RightOutCardPos>(place); break;
        case 2: record = riverRecord<LeftOutCardPos>(place); break;
        case 3: record = riverRecord<TopOutCardPos>(place); break;
        default: record = riverRecord<UnderOutCardPos>(place); break;
    }
    if (!record) return engine::Vec2();
    return engine::Vec2(static_cast<float>(record->nPosX), static_cast<float>(record->nPosY));
}

int riverZOrder(int viewSeat, int index) {
    // Not wrapped at 60 as in riverPosition: discard 60 lies on place 0 but counts as layer 3, so
    // it draws above the tile already there.
    int n = std::max(index, 0);
    int layer = n / kRiverLayer;
    int inLayer = n % kRiverLayer;
    bool firstRow = inLayer < kRiverRow;
    switch (viewSeat) {
        // The order rises along a row: tiles 0-9 get 15-24, and tiles 10-19 get 15-24 again
        // because the first row's extra 10 evens them out. Tile 20 starts the next layer at 16.
        case 2: return layer + inLayer + (firstRow ? 10 : 0) + 5;
        // The order falls along a row: tiles 0-9 get 35 down to 26, and so do tiles 10-19.
        case 0: return layer - (firstRow ? 10 : 0) - inLayer + 45;
        // A whole row shares one order: the first row has 16 and covers the second with 15; the
        // next layer has 18 and 17.
        case 3: return 2 * layer + (firstRow ? 1 : 0) + 15;
        default: return 2 * layer + (firstRow ? 0 : 1) + 15;
    }
}

}  // namespace tablepos
