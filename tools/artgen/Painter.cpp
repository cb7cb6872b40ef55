#include "tools/artgen/Painter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace artgen {
namespace {

float clamp01(float v) { return std::max(0.0f, std::min(1.0f, v)); }

Rgba mix(Rgba a, Rgba b, float t) {
    auto m = [&](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

// Signed distance from a point to a rounded box (negative inside).
float roundedBoxDistance(float px, float py, Box box, float radius) {
    radius = std::min(radius, std::min(box.w, box.h) / 2);
    float cx = box.x + box.w / 2, cy = box.y + box.h / 2;
    float qx = std::fabs(px - cx) - (box.w / 2 - radius);
    float qy = std::fabs(py - cy) - (box.h / 2 - radius);
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// Runs `shade(x, y, coverage)` over the pixels whose coverage by a distance field is positive.
void forEachCovered(Bitmap& bitmap, Box bounds, const std::function<float(float, float)>& distance,
                    const std::function<void(int, int, float)>& shade) {
    int x0 = std::max(0, static_cast<int>(std::floor(bounds.x)) - 1);
    int y0 = std::max(0, static_cast<int>(std::floor(bounds.y)) - 1);
    int x1 = std::min(bitmap.width(), static_cast<int>(std::ceil(bounds.x + bounds.w)) + 1);
    int y1 = std::min(bitmap.height(), static_cast<int>(std::ceil(bounds.y + bounds.h)) + 1);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            float coverage = clamp01(0.5f - distance(x + 0.5f, y + 0.5f));
            if (coverage > 0) shade(x, y, coverage);
        }
    }
}

}  // namespace

void blendPixel(Bitmap& bitmap, int x, int y, Rgba colour, float coverage) {
    if (x < 0 || y < 0 || x >= bitmap.width() || y >= bitmap.height()) return;
    Rgba c = colour;
    c.a = static_cast<uint8_t>(std::lround(c.a * clamp01(coverage)));
    if (c.a == 0) return;
    uint32_t src = engine::premultiply(c);
    uint32_t dst = bitmap.at(x, y);
    uint32_t inv = 255 - c.a;
    auto channel = [&](int shift) {
        uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        return std::min<uint32_t>(255, s + (d * inv + 127) / 255) << shift;
    };
    bitmap.set(x, y, channel(24) | channel(16) | channel(8) | channel(0));
}

void fillRoundedBox(Bitmap& bitmap, Box box, float radius, Rgba top, Rgba bottom) {
    forEachCovered(
        bitmap, box, [&](float px, float py) { return roundedBoxDistance(px, py, box, radius); },
        [&](int x, int y, float coverage) {
            float t = box.h > 1 ? clamp01((y + 0.5f - box.y) / box.h) : 0;
            blendPixel(bitmap, x, y, mix(top, bottom, t), coverage);
        });
}

void strokeRoundedBox(Bitmap& bitmap, Box box, float radius, float width, Rgba colour) {
    Box inner{box.x + width, box.y + width, box.w - 2 * width, box.h - 2 * width};
    float innerRadius = std::max(0.0f, radius - width);
    forEachCovered(
        bitmap, box,
        [&](float px, float py) {
            float outer = roundedBoxDistance(px, py, box, radius);
            float in = inner.w > 0 && inner.h > 0 ? roundedBoxDistance(px, py, inner, innerRadius) : 1e9f;
            return std::max(outer, -in);
        },
        [&](int x, int y, float coverage) { blendPixel(bitmap, x, y, colour, coverage); });
}

void fillCircle(Bitmap& bitmap, float cx, float cy, float r, Rgba colour) {
    forEachCovered(
        bitmap, {cx - r, cy - r, 2 * r, 2 * r}, [&](float px, float py) { return std::hypot(px - cx, py - cy) - r; },
        [&](int x, int y, float coverage) { blendPixel(bitmap, x, y, colour, coverage); });
}

void strokeCircle(Bitmap& bitmap, float cx, float cy, float r, float width, Rgba colour) {
    forEachCovered(
        bitmap, {cx - r, cy - r, 2 * r, 2 * r},
        [&](float px, float py) {
            float d = std::hypot(px - cx, py - cy);
            return std::max(d - r, (r - width) - d);
        },
        [&](int x, int y, float coverage) { blendPixel(bitmap, x, y, colour, coverage); });
}

void fillArrow(Bitmap& bitmap, Box box, const std::string& direction, Rgba colour) {
    // Tip and base corners of the triangle.
    float ax, ay, bx, by, cx, cy;
    if (direction == "down") {
        ax = box.x + box.w / 2; ay = box.y + box.h; bx = box.x; by = box.y; cx = box.x + box.w; cy = box.y;
    } else if (direction == "left") {
        ax = box.x; ay = box.y + box.h / 2; bx = box.x + box.w; by = box.y; cx = box.x + box.w; cy = box.y + box.h;
    } else if (direction == "right") {
        ax = box.x + box.w; ay = box.y + box.h / 2; bx = box.x; by = box.y + box.h; cx = box.x; cy = box.y;
    } else {
        ax = box.x + box.w / 2; ay = box.y; bx = box.x + box.w; by = box.y + box.h; cx = box.x; cy = box.y + box.h;
    }
    auto edge = [](float x0, float y0, float x1, float y1, float px, float py) {
        float ex = x1 - x0, ey = y1 - y0;
        float len = std::hypot(ex, ey);
        return len > 0 ? ((px - x0) * ey - (py - y0) * ex) / len : 0.0f;
    };
    // Edge distances are positive on the triangle's side once multiplied by the orientation sign.
    float sign = edge(ax, ay, bx, by, cx, cy) > 0 ? 1.0f : -1.0f;
    forEachCovered(
        bitmap, box,
        [&](float px, float py) {
            return -std::min({sign * edge(ax, ay, bx, by, px, py), sign * edge(bx, by, cx, cy, px, py),
                              sign * edge(cx, cy, ax, ay, px, py)});
        },
        [&](int x, int y, float coverage) { blendPixel(bitmap, x, y, colour, coverage); });
}

void drawText(Bitmap& bitmap, const std::string& text, float size, float cx, float cy, Rgba colour,
              const std::string& font) {
    engine::TextStyle style;
    style.fontName = font;
    style.fontSize = size;
    Bitmap glyphs = engine::rasterizeText(text, style);
    int left = static_cast<int>(std::lround(cx - glyphs.width() / 2.0f));
    int top = static_cast<int>(std::lround(cy - glyphs.height() / 2.0f));
    for (int y = 0; y < glyphs.height(); ++y) {
        for (int x = 0; x < glyphs.width(); ++x) {
            float coverage = engine::alphaOf(glyphs.at(x, y)) / 255.0f;
            if (coverage > 0) blendPixel(bitmap, left + x, top + y, colour, coverage);
        }
    }
}

void addGrain(Bitmap& bitmap, unsigned seed, int strength) {
    unsigned state = seed * 2654435761u + 1;
    for (int y = 0; y < bitmap.height(); ++y) {
        uint32_t* row = bitmap.row(y);
        for (int x = 0; x < bitmap.width(); ++x) {
            state = state * 1664525u + 1013904223u;
            int delta = static_cast<int>((state >> 24) % static_cast<unsigned>(2 * strength + 1)) - strength;
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            auto shift = [&](int s) {
                int v = static_cast<int>((p >> s) & 0xFF) + delta;
                return static_cast<uint32_t>(std::max(0, std::min(static_cast<int>(a), v))) << s;
            };
            row[x] = (a << 24) | shift(16) | shift(8) | shift(0);
        }
    }
}

}  // namespace artgen
