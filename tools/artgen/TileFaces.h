#pragma once
// Tile faces as a mahjong player knows them, drawn as ink on a transparent picture that lies on
// the ivory front of a tile back: dots as ringed circles in their classic arrangements, bamboo as
// jointed sticks (the one of bamboo a bird), characters as the numeral over a red "萬", winds and
// dragons in their colours, the white dragon a framed blank.
#include <vector>

#include "tools/artgen/Painter.h"

namespace artgen {

// 0x01-0x09, 0x11-0x19, 0x21-0x29, 0x31-0x37 in value order (suit 0 characters, 1 bamboo,
// 2 dots, 3 honours: east, south, west, north, red, green, white).
std::vector<int> allTileValues();

// Draws the face of `tileValue` over the whole picture of the painter, upright, with one of three
// ink palettes (1 classic, 2 deeper, 3 brighter). A value that is no tile draws nothing.
void drawTileFace(Painter& painter, int tileValue, int palette);

}  // namespace artgen
