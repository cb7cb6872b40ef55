#pragma once
// Anti-aliased vector drawing on a bitmap with cairo, for generating the client's art at build time.
// A Painter draws straight into the pixels of the bitmap it is given (premultiplied ARGB, the
// layout cairo uses too); text is set with FreeType in the CJK-capable font of the build.
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace artgen {

using engine::Bitmap;
using engine::Rgba;

// Shapes are given in pixels with (0,0) the top-left corner of the bitmap.
struct Box {
    float x = 0, y = 0, w = 0, h = 0;
};

struct Point {
    float x = 0, y = 0;
};

struct TextStyle {
    float size = 16;
    Rgba colour{255, 255, 255, 255};
    bool bold = false;               // thickened by stroking the outline in the text colour
    Rgba outline{0, 0, 0, 0};        // drawn under the text when not transparent
    float outlineWidth = 0;
};

class Painter {
public:
    explicit Painter(Bitmap& bitmap);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    // The cairo context, for drawings beyond the shapes below (paths of tile art).
    cairo_t* context() { return cr_; }

    // Fills with a vertical gradient from `top` to `bottom` (the same colour for a flat fill).
    void fillRoundedBox(Box box, float radius, Rgba top, Rgba bottom);
    // Makes the rounded box transparent again.
    void clearRoundedBox(Box box, float radius);
    // A ring of `width` pixels along the inside of the rounded box.
    void strokeRoundedBox(Box box, float radius, float width, Rgba colour);
    void fillCircle(float cx, float cy, float r, Rgba colour);
    // A ring of `width` pixels inside the circle of radius r.
    void strokeCircle(float cx, float cy, float r, float width, Rgba colour);
    void fillEllipse(Box box, Rgba colour);
    void fillPolygon(const std::vector<Point>& points, Rgba colour);
    // A line of `width` pixels with round ends.
    void strokeLine(Point from, Point to, float width, Rgba colour);
    // A triangle pointing to `direction` ("up", "down", "left", "right") filling the box.
    void fillArrow(Box box, const std::string& direction, Rgba colour);
    // A five-pointed star inside the box.
    void fillStar(Box box, Rgba colour);
    // Text with its ink centred on (cx, cy).
    void drawText(const std::string& text, float cx, float cy, const TextStyle& style);
    // Deterministic speckle so that large backgrounds are not flat.
    void addGrain(unsigned seed, int strength);

    // Shapes drawn after this are turned by `degrees` clockwise around (cx, cy) until restore().
    void save();
    void rotate(float cx, float cy, float degrees);
    void restore();

private:
    void roundedBoxPath(Box box, float radius);
    void setColour(Rgba colour);

    Bitmap& bitmap_;
    int width_, height_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

}  // namespace artgen
