#pragma once
// The pictures that are more than a few layers but no tile face: tile backs, head pictures, die
// faces.
#include "tools/artgen/Painter.h"

namespace artgen {

// A tile seen from the player's side in colour style 1..3 (green, yellow, blue): the coloured body
// with, when `front` is given, the ivory face side inside that box; without one the back of a
// face-down tile with its pattern. A hollow back leaves the front transparent: a frame that shows
// the tile's body around whatever lies under it.
void drawTileBack(Painter& painter, int style, const Box* front, float radius, bool hollow);

// A simple round head picture in the cell at (x, y), its colours chosen by index.
void drawHeadPicture(Painter& painter, int x, int y, int width, int height, int index);

// Pips of a die showing `value` (1..6) over the whole picture.
void drawDieFace(Painter& painter, int value);

}  // namespace artgen
