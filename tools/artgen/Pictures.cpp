/*
 * Composes tile backs, head pictures and die faces from Painter's basic shapes. Each picture is
 * built from back to front, so the order of the calls decides what stays visible. Most measures
 * are fractions of the picture or cell, with pixel minimums for some thin parts, so the same code
 * serves different sizes. Tile backs and dice take the whole bitmap, head pictures one cell of it,
 * and what was drawn before remains where nothing covers it.
 */
#include "tools/artgen/Pictures.h"

#include <algorithm>
#include <string>

namespace artgen {
namespace {

// A factor above 1 lightens and is capped so that the byte cannot overflow: 232 * 1.18 is over 273
// and becomes 255. Alpha is kept.
Rgba shade(Rgba c, float factor) {
    auto f = [&](uint8_t v) { return static_cast<uint8_t>(std::min(255.0f, v * factor)); };
    return {f(c.r), f(c.g), f(c.b), c.a};
}

}  // namespace

void drawTileBack(Painter& painter, int style, const Box* front, float radius, bool hollow) {
    // Style numbers follow the tile colour setting: 1 green, 2 yellow, 3 blue.
    static const Rgba bodies[3] = {{56, 160, 96, 255}, {232, 176, 64, 255}, {64, 128, 212, 255}};
    // Styles outside 1..3 take the nearest one, so 0 gives the first colour and 9 the last.
    Rgba body = bodies[std::max(1, std::min(3, style)) - 1];
    float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
    painter.fillRoundedBox({0, 0, w, h}, radius, shade(body, 1.18f), shade(body, 0.72f));
    painter.strokeRoundedBox({0, 0, w, h}, radius, std::max(1.0f, std::min(w, h) * 0.025f), {0, 0, 0, 110});
    if (front) {
        float r = std::max(2.0f, radius * 0.8f);
        if (hollow) {
            // Has to come after the body is painted, since it erases whatever is there. Returning
            // skips the ivory side and leaves the opening transparent.
            painter.clearRoundedBox(*front, r);
            return;
        }
        // A thin shadow under the ivory side gives the tile its thickness.
        painter.fillRoundedBox({front->x, front->y + 1.5f, front->w, front->h}, r, {0, 0, 0, 60}, {0, 0, 0, 60});
        painter.fillRoundedBox(*front, r, {255, 253, 246, 255}, {234, 229, 210, 255});
        painter.strokeRoundedBox(*front, r, 1.0f, {120, 110, 90, 120});
        return;
    }
    // The back of a face-down tile: an inset panel with a lighter rim.
    float inset = std::max(2.0f, std::min(w, h) * 0.12f);
    Box panel{inset, inset, w - 2 * inset, h - 2 * inset};
    // On a 100 by 140 tile the inset is 12, the panel 76 by 116 and its rim 3 pixels wide.
    painter.strokeRoundedBox(panel, radius * 0.6f, std::max(1.0f, inset * 0.25f), shade(body, 1.35f));
}

// The index is divided differently for each feature so that neighbouring pictures differ: 13 gives
// background 1 fading to 2, skin 1 and head hair 1. It must not be negative, as the remainders are
// array subscripts.
void drawHeadPicture(Painter& painter, int x, int y, int width, int height, int index) {
    static const Rgba backgrounds[6] = {{96, 125, 139, 255}, {121, 85, 72, 255}, {0, 137, 123, 255},
                                        {92, 107, 192, 255}, {216, 67, 21, 255}, {104, 159, 56, 255}};
    static const Rgba skins[3] = {{255, 224, 189, 255}, {234, 192, 134, 255}, {198, 134, 66, 255}};
    static const Rgba hair[4] = {{40, 30, 24, 255}, {90, 60, 30, 255}, {20, 20, 20, 255}, {150, 100, 50, 255}};
    float fx = static_cast<float>(x), fy = static_cast<float>(y), w = static_cast<float>(width), h = static_cast<float>(height);
    painter.fillRoundedBox({fx, fy, w, h}, w * 0.12f, backgrounds[index % 6], backgrounds[(index / 6) % 6]);
    Rgba skin = skins[(index / 3) % 3];
    painter.fillEllipse({fx + w * 0.18f, fy + h * 0.72f, w * 0.64f, h * 0.5f}, hair[(index / 2) % 4]);
    // The hair is a larger, higher disc that the face then partly covers. In a 100 by 100 cell
    // hair starts at y = 8 and the face at 21, leaving 13 pixels showing on top.
    painter.fillCircle(fx + w / 2, fy + h * 0.42f, w * 0.34f, hair[index % 4]);
    painter.fillCircle(fx + w / 2, fy + h * 0.5f, w * 0.29f, skin);
    Rgba eye{40, 40, 40, 255};
    painter.fillCircle(fx + w * 0.4f, fy + h * 0.48f, w * 0.04f, eye);
    painter.fillCircle(fx + w * 0.6f, fy + h * 0.48f, w * 0.04f, eye);
    painter.fillRoundedBox({fx + w * 0.42f, fy + h * 0.62f, w * 0.16f, h * 0.04f}, h * 0.02f, {190, 70, 70, 255},
                           {190, 70, 70, 255});
    TextStyle number;
    number.size = h * 0.2f;
    number.colour = {255, 255, 255, 210};
    painter.drawText(std::to_string(index), fx + w * 0.84f, fy + h * 0.13f, number);
}

// Expects 1..6 and adds up groups of pips: the centre for odd values, one diagonal from 2, the
// other from 4, and the middle pair for 6. So 5 is 1 + 2 + 2.
void drawDieFace(Painter& painter, int value) {
    float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
    float r = std::min(w, h) * 0.09f;
    // Positions are fractions of the picture's sides, while the radius follows the shorter side so
    // that pips stay round. Values 1 and 4 are red, the others dark.
    auto pip = [&](float px, float py) {
        painter.fillCircle(w * px, h * py, r, value == 1 || value == 4 ? Rgba{200, 30, 30, 255} : Rgba{30, 30, 30, 255});
    };
    if (value % 2 == 1) pip(0.5f, 0.5f);
    if (value >= 2) { pip(0.27f, 0.27f); pip(0.73f, 0.73f); }
    if (value >= 4) { pip(0.73f, 0.27f); pip(0.27f, 0.73f); }
    if (value == 6) { pip(0.27f, 0.5f); pip(0.73f, 0.5f); }
}

}  // namespace artgen
