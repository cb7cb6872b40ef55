#pragma once
// The pictures that are more than a few layers: tile faces, head pictures, die faces.
#include <vector>

#include "engine/media/Bitmap.h"

namespace artgen {

// 0x01-0x09, 0x11-0x19, 0x21-0x29, 0x31-0x37 in value order.
std::vector<int> allTileValues();

// The tile's characters (rank numeral over the suit, or the honour) over the whole bitmap, with
// one of three ink palettes (1..3).
void drawTileFace(engine::Bitmap& face, int tileValue, int palette);

// A tile seen from the player's side in colour style 1..3 (gold, green, blue): the coloured body
// with, when `front` is given, the ivory face side inside that box.
struct Box;
void drawTileBack(engine::Bitmap& back, int style, const Box* front, float radius);

// A simple round head picture in the cell at (x, y), its colours chosen by index.
void drawHeadPicture(engine::Bitmap& atlas, int x, int y, int width, int height, int index);

// Pips of a die showing `value` (1..6) over the whole bitmap.
void drawDieFace(engine::Bitmap& face, int value);

}  // namespace artgen
