#pragma once
// Anti-aliased shapes and text on a bitmap, for generating the client's art at build time.
#include <string>

#include "engine/media/Bitmap.h"
#include "engine/render/TextRasterizer.h"

namespace artgen {

using engine::Bitmap;
using engine::Rgba;

// Shapes are given in pixels with (0,0) the top-left corner of the bitmap.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

// Fills with a vertical gradient from `top` to `bottom` (the same colour for a flat fill).
void fillRoundedBox(Bitmap& bitmap, Box box, float radius, Rgba top, Rgba bottom);
// A ring of `width` pixels along the inside of the rounded box.
void strokeRoundedBox(Bitmap& bitmap, Box box, float radius, float width, Rgba colour);
void fillCircle(Bitmap& bitmap, float cx, float cy, float r, Rgba colour);
void strokeCircle(Bitmap& bitmap, float cx, float cy, float r, float width, Rgba colour);
// A triangle pointing to `direction` ("up", "down", "left", "right") filling the box.
void fillArrow(Bitmap& bitmap, Box box, const std::string& direction, Rgba colour);
// Text centred on (cx, cy).
void drawText(Bitmap& bitmap, const std::string& text, float size, float cx, float cy, Rgba colour,
              const std::string& font = "Arial");
// Deterministic speckle so that large backgrounds are not flat.
void addGrain(Bitmap& bitmap, unsigned seed, int strength);

// Composites straight-alpha colour with the given coverage (0..1) over a pixel.
void blendPixel(Bitmap& bitmap, int x, int y, Rgba colour, float coverage);

}  // namespace artgen
