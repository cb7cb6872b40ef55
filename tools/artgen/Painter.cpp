/*
 * Draws shapes and text into a Bitmap's own pixels through a cairo surface laid over them. The
 * shape methods build a path, set a colour and fill or stroke, which also uses up the path. Shapes
 * and text pass through the current cairo transform, which rotate changes between save and
 * restore; addGrain bypasses cairo and edits the pixels itself. The Bitmap is held by reference
 * and must outlive the Painter, and its pixels should be read only once the Painter is destroyed.
 * All Painters share one font for the whole process.
 */
#include "tools/artgen/Painter.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace artgen {
namespace {

constexpr double kPi = 3.14159265358979323846;

// The one font of every generated picture, loaded on first use and released at exit so that
// the sanitizer build sees no leak.
class ArtFont {
public:
    // The returned face stays owned by ArtFont, so callers must not destroy it; cairo takes its
    // own reference when the face is set on a context.
    static cairo_font_face_t* face() {
        static ArtFont font;
        return font.face_;
    }

private:
    ArtFont() {
        // The library must be initialised before a face can be opened, and the short-circuit keeps
        // that order. A failure ends the process, so drawText needs no error path for a missing
        // font.
        if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, TAVUAN_FONT_FILE, 0, &ftFace_) != 0) {
            std::fprintf(stderr, "artgen: cannot load the font %s\n", TAVUAN_FONT_FILE);
            std::exit(1);
        }
        face_ = cairo_ft_font_face_create_for_ft_face(ftFace_, 0);
        // The FreeType face must outlive every cairo font made from it.
        static const cairo_user_data_key_t key{};
        // Hands the FreeType face over to cairo: the callback releases it when the last reference
        // to the cairo face goes. That is why the destructor does not call FT_Done_Face. The key
        // is static because cairo identifies user data by the key's address.
        cairo_font_face_set_user_data(face_, &key, ftFace_, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
    }
    // The order matters. Dropping our reference and then cairo's cached ones lets the callback
    // release the FreeType face while its library still exists; the library goes last. Resetting
    // cairo's static data requires that no cairo object is in use any more, so no Painter may live
    // on until exit.
    ~ArtFont() {
        cairo_font_face_destroy(face_);
        cairo_debug_reset_static_data();
        FT_Done_FreeType(library_);
    }

    FT_Library library_ = nullptr;
    FT_Face ftFace_ = nullptr;
    cairo_font_face_t* face_ = nullptr;
};

}  // namespace

// Copies no pixels: the surface points into the bitmap, so the buffer must not be reallocated
// while the Painter lives. The stride of width * 4 means rows follow each other without padding.
Painter::Painter(Bitmap& bitmap) : bitmap_(bitmap), width_(bitmap.width()), height_(bitmap.height()) {
    // Bitmap pixels are premultiplied 0xAARRGGBB words, row after row: cairo's ARGB32 exactly.
    surface_ = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(bitmap.data()),
                                                   CAIRO_FORMAT_ARGB32, width_, height_, width_ * 4);
    cr_ = cairo_create(surface_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_GOOD);
}

// The flush completes pending drawing in the bitmap before the surface is let go.
Painter::~Painter() {
    cairo_destroy(cr_);
    cairo_surface_flush(surface_);
    cairo_surface_destroy(surface_);
}

// cairo expects plain channels in 0..1 and multiplies by alpha itself, so colours are passed here
// without premultiplying.
void Painter::setColour(Rgba c) { cairo_set_source_rgba(cr_, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0); }

// Adds an outline to the current path and leaves painting to the caller. It does not clear the
// path, so strokeRoundedBox can put two outlines into one. The radius is limited to half the
// shorter side: a 40 by 20 box with radius 15 gets 10. cairo joins the four corner arcs with
// straight edges.
void Painter::roundedBoxPath(Box box, float radius) {
    double r = std::max(0.0f, std::min(radius, std::min(box.w, box.h) / 2));
    double x0 = box.x, y0 = box.y, x1 = box.x + box.w, y1 = box.y + box.h;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, x1 - r, y0 + r, r, -kPi / 2, 0);
    cairo_arc(cr_, x1 - r, y1 - r, r, 0, kPi / 2);
    cairo_arc(cr_, x0 + r, y1 - r, r, kPi / 2, kPi);
    cairo_arc(cr_, x0 + r, y0 + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr_);
}

void Painter::fillRoundedBox(Box box, float radius, Rgba top, Rgba bottom) {
    if (box.w <= 0 || box.h <= 0) return;
    roundedBoxPath(box, radius);
    if (top == bottom) {
        setColour(top);
        cairo_fill(cr_);
        return;
    }
    // The gradient line is in the same coordinates as the box, so it turns with the shape under
    // rotate.
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, box.y, 0, box.y + box.h);
    cairo_pattern_add_color_stop_rgba(gradient, 0, top.r / 255.0, top.g / 255.0, top.b / 255.0, top.a / 255.0);
    cairo_pattern_add_color_stop_rgba(gradient, 1, bottom.r / 255.0, bottom.g / 255.0, bottom.b / 255.0,
                                      bottom.a / 255.0);
    cairo_set_source(cr_, gradient);
    cairo_fill(cr_);
    // Only our reference ends here; the context keeps its own until another source is set.
    cairo_pattern_destroy(gradient);
}

void Painter::clearRoundedBox(Box box, float radius) {
    if (box.w <= 0 || box.h <= 0) return;
    roundedBoxPath(box, radius);
    // Confines the clear operator to this one fill. The path is not part of the state that cairo
    // saves, so the one built above is still there.
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::strokeRoundedBox(Box box, float radius, float width, Rgba colour) {
    if (box.w <= 0 || box.h <= 0 || width <= 0) return;
    // The outer outline minus the inner one, filled even-odd: a ring that stays inside the box.
    roundedBoxPath(box, radius);
    // A 100 by 50 box with width 4 leaves a 92 by 42 hole. If the width uses up the box, no inner
    // outline is added and the whole box is filled. The corner radius shrinks by the same width,
    // 12 to 8, to keep the band even around corners.
    Box inner{box.x + width, box.y + width, box.w - 2 * width, box.h - 2 * width};
    if (inner.w > 0 && inner.h > 0) roundedBoxPath(inner, std::max(0.0f, radius - width));
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    setColour(colour);
    cairo_fill(cr_);
    // Back to cairo's default, because the other fills, strokeCircle above all, count on the
    // winding rule.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

void Painter::fillCircle(float cx, float cy, float r, Rgba colour) {
    if (r <= 0) return;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    setColour(colour);
    cairo_fill(cr_);
}

void Painter::strokeCircle(float cx, float cy, float r, float width, Rgba colour) {
    if (r <= 0 || width <= 0) return;
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, cx, cy, r, 0, 2 * kPi);
    if (r > width) {
        cairo_new_sub_path(cr_);
        // Runs against the outer circle, so under the winding rule the two cancel inside and leave
        // a hole: r = 20 and width = 3 leave a hole of radius 17. Without the inner circle, when
        // width reaches r, the result is a full disc.
        cairo_arc_negative(cr_, cx, cy, r - width, 2 * kPi, 0);
    }
    setColour(colour);
    cairo_fill(cr_);
}

void Painter::fillEllipse(Box box, Rgba colour) {
    if (box.w <= 0 || box.h <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, box.x + box.w / 2, box.y + box.h / 2);
    cairo_scale(cr_, box.w / 2, box.h / 2);
    cairo_new_sub_path(cr_);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // Path points are stored already transformed, so the ellipse keeps its form when the scale is
    // undone, and a rotation set by the caller remains in force.
    cairo_restore(cr_);
    setColour(colour);
    cairo_fill(cr_);
}

void Painter::fillPolygon(const std::vector<Point>& points, Rgba colour) {
    if (points.size() < 3) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    cairo_close_path(cr_);
    setColour(colour);
    cairo_fill(cr_);
}

void Painter::strokeLine(Point from, Point to, float width, Rgba colour) {
    cairo_new_path(cr_);
    cairo_move_to(cr_, from.x, from.y);
    cairo_line_to(cr_, to.x, to.y);
    cairo_set_line_width(cr_, width);
    // The round ends reach width / 2 beyond both points, which also rounds the corners where
    // drawLayer draws a polyline segment by segment.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    setColour(colour);
    cairo_stroke(cr_);
}

// Any direction other than "down", "left" or "right" points up. In a box at (10, 10) of 20 by 30,
// "down" gives (10, 10), (30, 10), (20, 40).
void Painter::fillArrow(Box box, const std::string& direction, Rgba colour) {
    float l = box.x, t = box.y, r = box.x + box.w, b = box.y + box.h, mx = box.x + box.w / 2, my = box.y + box.h / 2;
    if (direction == "down") {
        fillPolygon({{l, t}, {r, t}, {mx, b}}, colour);
    } else if (direction == "left") {
        fillPolygon({{r, t}, {r, b}, {l, my}}, colour);
    } else if (direction == "right") {
        fillPolygon({{l, t}, {r, my}, {l, b}}, colour);
    } else {
        fillPolygon({{mx, t}, {r, b}, {l, b}}, colour);
    }
}

void Painter::fillStar(Box box, Rgba colour) {
    float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    float outer = std::min(box.w, box.h) / 2, inner = outer * 0.42f;
    std::vector<Point> points;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, starting straight up because y grows downwards. Even ones
        // lie on the outer radius and odd ones on the inner: a 100 by 100 box gives 50 and 21.
        double angle = -kPi / 2 + i * kPi / 5;
        float radius = i % 2 == 0 ? outer : inner;
        points.push_back({cx + radius * static_cast<float>(std::cos(angle)), cy + radius * static_cast<float>(std::sin(angle))});
    }
    fillPolygon(points, colour);
}

void Painter::drawText(const std::string& text, float cx, float cy, const TextStyle& style) {
    if (text.empty() || style.size <= 0) return;
    cairo_set_font_face(cr_, ArtFont::face());
    cairo_set_font_size(cr_, style.size);
    cairo_text_extents_t ink;
    cairo_text_extents(cr_, text.c_str(), &ink);
    // The bearings lead from the text origin to the ink box. For cy = 50, y_bearing = -14 and
    // height = 14 the baseline is 50 - (-14 + 7) = 57. Centring follows the ink of this very
    // string, so different strings at the same cy can have different baselines.
    double x = cx - (ink.x_bearing + ink.width / 2), y = cy - (ink.y_bearing + ink.height / 2);
    cairo_new_path(cr_);
    cairo_move_to(cr_, x, y);
    cairo_text_path(cr_, text.c_str());
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (style.outline.a && style.outlineWidth > 0) {
        // A stroke is centred on the glyph edge and its inner half is covered by the text, hence
        // the doubling. Bold text grows outwards by 0.03 of its size, which the extra term makes
        // up for: size 50 and outline 2 give 7, reaching 3.5 out, of which bold covers 1.5 and 2
        // stay visible.
        cairo_set_line_width(cr_, style.outlineWidth * 2 + (style.bold ? style.size * 0.06 : 0));
        setColour(style.outline);
        cairo_stroke_preserve(cr_);
    }
    setColour(style.colour);
    if (style.bold) {
        cairo_set_line_width(cr_, style.size * 0.06);
        // Preserving the path lets the final fill use the same glyphs; that fill then clears it.
        cairo_stroke_preserve(cr_);
    }
    cairo_fill(cr_);
}

void Painter::addGrain(unsigned seed, int strength) {
    if (strength <= 0) return;
    // cairo must finish its own drawing before the pixels are changed behind its back, and must be
    // told afterwards through mark_dirty.
    cairo_surface_flush(surface_);
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < height_; ++y) {
        uint32_t* row = bitmap_.row(y);
        for (int x = 0; x < width_; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top byte of the state picks an offset in -strength..strength: strength 4 gives a
            // remainder of 0..8 and an offset of -4..4. One offset serves all three channels, so
            // the pixel mainly gets lighter or darker.
            int delta = static_cast<int>((state >> 24) % static_cast<unsigned>(2 * strength + 1)) - strength;
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            auto shift = [&](int s) {
                int v = static_cast<int>((p >> s) & 0xFF) + delta;
                // Premultiplied channels may not exceed alpha, so the limit is a and not 255.
                // Fully transparent pixels thus stay zero.
                return static_cast<uint32_t>(std::max(0, std::min(static_cast<int>(a), v))) << s;
            };
            row[x] = (a << 24) | shift(16) | shift(8) | shift(0);
        }
    }
    cairo_surface_mark_dirty(surface_);
}

void Painter::save() { cairo_save(cr_); }

void Painter::rotate(float cx, float cy, float degrees) {
    // The last call acts on a point first: the centre moves to the origin, the turn happens, then
    // it moves back. Turning 90 degrees around (10, 10) takes (20, 10) to (10, 20), clockwise on
    // screen. The turn adds to any transform already set.
    cairo_translate(cr_, cx, cy);
    cairo_rotate(cr_, degrees * kPi / 180);
    cairo_translate(cr_, -cx, -cy);
}

// Must match an earlier save; an unmatched call puts the cairo context into an error state in
// which later drawing is ignored.
void Painter::restore() { cairo_restore(cr_); }

}  // namespace artgen
