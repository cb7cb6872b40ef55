#pragma once
// Where the tiles of each view seat go, read from the position tables (hands during the round
// and at its end, melds, discard rivers), and the drawing order that keeps overlapping river rows
// right.
#include "engine/core/Geometry.h"

namespace tablepos {

// A hand row: tile i lies at start + i * step; a drawn tile lies drawnGap further again.
struct HandRow {
    engine::Vec2 start;
    engine::Vec2 step;
    engine::Vec2 drawnGap;
};

// The hand row of a view seat with weaveCount melds laid down (0-4). atGameEnd: the face-up hands
// of the round end. A seat missing from its table gets a row on the local hand's base line 125.
HandRow handRow(int viewSeat, int weaveCount, bool atGameEnd);

// Meld weaveIndex (0-3) of a view seat: its first tile, the step to the next tile, and how far
// the fourth tile of a kong is lifted (in y) over the middle one.
struct MeldSlot {
    engine::Vec2 first;
    engine::Vec2 step;
    float gangLift = 0;
};
MeldSlot meldSlot(int viewSeat, int weaveIndex);

// The n-th discard (from 0) of a view seat; the tables hold 60 places, later discards reuse them.
engine::Vec2 riverPosition(int viewSeat, int index);
// Drawing order of the n-th discard within its seat.
int riverZOrder(int viewSeat, int index);

}  // namespace tablepos
