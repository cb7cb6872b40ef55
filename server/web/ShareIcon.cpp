#include "server/web/ShareIcon.h"

#include <algorithm>
#include <cmath>

namespace server::web {

namespace {

constexpr int kSamplesPerSide = 4;  // 16 samples a pixel smooth the round edges

struct Colour {
    double r = 0, g = 0, b = 0, a = 0;
};

Colour rgb(int r, int g, int b) { return {r / 255.0, g / 255.0, b / 255.0, 1.0}; }

// A rectangle with rounded corners, in unit coordinates (y down).
bool insideRoundRect(double x, double y, double left, double top, double right, double bottom, double radius) {
    if (x < left || x > right || y < top || y > bottom) return false;
    const double dx = std::max({left + radius - x, 0.0, x - (right - radius)});
    const double dy = std::max({top + radius - y, 0.0, y - (bottom - radius)});
    return dx * dx + dy * dy <= radius * radius;
}

double distance(double x, double y, double cx, double cy) { return std::hypot(x - cx, y - cy); }

// The colour at one point of the icon: the green square, the tile's jade back, its face and the
// rings and dots of the one of circles, each over the one before.
Colour colourAt(double x, double y) {
    const Colour face = rgb(251, 244, 223);
    Colour colour;
    if (insideRoundRect(x, y, 0.02, 0.02, 0.98, 0.98, 0.2)) {
        const Colour top = rgb(42, 157, 116), bottom = rgb(19, 96, 71);
        const double t = std::clamp((y - 0.02) / 0.96, 0.0, 1.0);
        colour = {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1.0};
    }
    if (insideRoundRect(x, y, 0.25, 0.19, 0.81, 0.87, 0.07)) colour = rgb(27, 127, 78);
    if (insideRoundRect(x, y, 0.21, 0.14, 0.77, 0.82, 0.07)) colour = rgb(217, 201, 160);
    if (insideRoundRect(x, y, 0.223, 0.153, 0.757, 0.807, 0.06)) colour = face;

    const double cx = 0.49, cy = 0.48;
    const double d = distance(x, y, cx, cy);
    if (d <= 0.225) colour = rgb(198, 40, 40);
    if (d <= 0.19) colour = face;
    if (d <= 0.168) colour = rgb(46, 125, 50);
    for (int dot = 0; dot < 8; ++dot) {
        const double angle = dot * M_PI / 4;
        if (distance(x, y, cx + 0.145 * std::cos(angle), cy + 0.145 * std::sin(angle)) <= 0.014) colour = face;
    }
    if (d <= 0.118) colour = face;
    if (d <= 0.088) colour = rgb(198, 40, 40);
    if (d <= 0.034) colour = face;
    return colour;
}

}  // namespace

engine::Bitmap shareIconPicture(int size) {
    engine::Bitmap picture(size, size);
    constexpr int kSamples = kSamplesPerSide * kSamplesPerSide;
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Colour sum;
            for (int sy = 0; sy < kSamplesPerSide; ++sy) {
                for (int sx = 0; sx < kSamplesPerSide; ++sx) {
                    const Colour c = colourAt((px + (sx + 0.5) / kSamplesPerSide) / size,
                                              (py + (sy + 0.5) / kSamplesPerSide) / size);
                    // Summed with their coverage, so that edges blend into the transparent corners.
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            if (sum.a <= 0) continue;
            auto channel = [](double value) { return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0, 1.0) * 255)); };
            const engine::Rgba straight{channel(sum.r / sum.a), channel(sum.g / sum.a), channel(sum.b / sum.a),
                                        channel(sum.a / kSamples)};
            picture.set(px, py, engine::premultiply(straight));
        }
    }
    return picture;
}

}  // namespace server::web
