/*
 * Paints tile faces, tile backs, head pictures and dice into a bitmap the caller owns. Positions
 * and nearly all sizes are fractions of the bitmap or cell, so one routine serves several
 * resolutions, while a few line widths and radii have a floor in pixels to stay visible when
 * small. Shapes are laid over each other, so the later call wins wherever two overlap. Nothing is
 * cleared first: what the bitmap held before shows wherever no shape lands.
 */
#include "tools/artgen/TileArt.h"

#include <algorithm>
#include <string>

#include "tools/artgen/Painter.h"

namespace artgen {
namespace {

const char* const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kSuits[3] = {"万", "条", "筒"};
const char* const kHonours[7] = {"东", "南", "西", "北", "中", "发", "白"};

struct Palette {
    Rgba numeral, suit[3], wind, red, green, blue;
};

// Clamps instead of failing: 0 gives the first palette and 9 the third. The returned reference is
// to static data and stays valid.
const Palette& paletteFor(int palette) {
    static const Palette palettes[3] = {
        {{27, 38, 89, 255}, {{198, 40, 40, 255}, {27, 127, 58, 255}, {21, 101, 192, 255}}, {30, 30, 30, 255},
         {200, 30, 30, 255}, {20, 130, 60, 255}, {30, 80, 200, 255}},
        {{16, 70, 48, 255}, {{176, 32, 48, 255}, {14, 110, 70, 255}, {20, 90, 150, 255}}, {20, 50, 40, 255},
         {180, 25, 40, 255}, {10, 115, 70, 255}, {20, 90, 160, 255}},
        {{40, 40, 120, 255}, {{160, 40, 110, 255}, {30, 110, 120, 255}, {50, 70, 180, 255}}, {40, 40, 80, 255},
         {170, 30, 90, 255}, {20, 120, 110, 255}, {60, 60, 190, 255}},
    };
    return palettes[std::max(1, std::min(3, palette)) - 1];
}

}  // namespace

std::vector<int> allTileValues() {
    std::vector<int> values;
    for (int suit = 0; suit < 3; ++suit) {
        // The suit sits in the high four bits and the rank in the low four: suit 2, rank 5 gives
        // 0x25.
        for (int rank = 1; rank <= 9; ++rank) values.push_back(suit << 4 | rank);
    }
    for (int rank = 1; rank <= 7; ++rank) values.push_back(0x30 | rank);
    return values;
}

void drawTileFace(engine::Bitmap& face, int tileValue, int palette) {
    const Palette& p = paletteFor(palette);
    float w = static_cast<float>(face.width()), h = static_cast<float>(face.height());
    int suit = tileValue >> 4, rank = tileValue & 0x0F;
    // The two characters are centred 0.44 h apart, so capping the size at 0.42 h keeps it below
    // that distance. A 60 by 80 face gives min(48, 33.6) = 33.6.
    float size = std::min(w * 0.8f, h * 0.42f);
    if (suit <= 2 && rank >= 1 && rank <= 9) {
        drawText(face, kNumerals[rank - 1], size, w / 2, h * 0.28f, p.numeral);
        drawText(face, kSuits[suit], size, w / 2, h * 0.72f, p.suit[suit]);
        return;
    }
    // Only honours go further; 0x38 (rank 8) and 0x40 (suit 4) leave the bitmap untouched.
    if (suit != 3 || rank < 1 || rank > 7) return;
    if (rank == 7) {  // the white dragon: an empty frame
        strokeRoundedBox(face, {w * 0.18f, h * 0.16f, w * 0.64f, h * 0.68f}, w * 0.06f, std::max(2.0f, w * 0.06f), p.blue);
        return;
    }
    Rgba ink = rank <= 4 ? p.wind : rank == 5 ? p.red : p.green;
    drawText(face, kHonours[rank - 1], std::min(w * 0.85f, h * 0.62f), w / 2, h / 2, ink);
}

void drawTileBack(engine::Bitmap& back, int style, const Box* front, float radius) {
    static const Rgba bodies[3][2] = {{{232, 176, 72, 255}, {176, 120, 36, 255}},
                                      {{72, 170, 110, 255}, {28, 110, 66, 255}},
                                      {{84, 140, 220, 255}, {36, 84, 160, 255}}};
    const Rgba* body = bodies[std::max(1, std::min(3, style)) - 1];
    float w = static_cast<float>(back.width()), h = static_cast<float>(back.height());
    fillRoundedBox(back, {0, 0, w, h}, radius, body[0], body[1]);
    strokeRoundedBox(back, {0, 0, w, h}, radius, 1.5f, {0, 0, 0, 90});
    // The front comes after the body and its outline, so it covers both inside its box.
    if (front) {
        fillRoundedBox(back, *front, std::max(2.0f, radius * 0.8f), {252, 250, 240, 255}, {228, 224, 206, 255});
        strokeRoundedBox(back, *front, std::max(2.0f, radius * 0.8f), 1.0f, {120, 110, 90, 120});
    }
}

void drawHeadPicture(engine::Bitmap& atlas, int x, int y, int width, int height, int index) {
    static const Rgba backgrounds[6] = {{96, 125, 139, 255}, {121, 85, 72, 255}, {0, 137, 123, 255},
                                        {92, 107, 192, 255}, {216, 67, 21, 255}, {104, 159, 56, 255}};
    static const Rgba skins[3] = {{255, 224, 189, 255}, {234, 192, 134, 255}, {198, 134, 66, 255}};
    float fx = static_cast<float>(x), fy = static_cast<float>(y), w = static_cast<float>(width), h = static_cast<float>(height);
    // The gradient pairs index % 6 with index / 6, and the skin changes every third index: index 7
    // takes backgrounds 1 and 1 and skin 2. All three repeat after 36, from where only the printed
    // number differs. The index must not be negative, because % would then give a negative
    // subscript.
    fillRoundedBox(atlas, {fx, fy, w, h}, w * 0.12f, backgrounds[index % 6], backgrounds[(index / 6) % 6]);
    Rgba skin = skins[(index / 3) % 3];
    fillCircle(atlas, fx + w / 2, fy + h * 0.55f, w * 0.32f, skin);
    Rgba eye{40, 40, 40, 255};
    fillCircle(atlas, fx + w * 0.39f, fy + h * 0.5f, w * 0.045f, eye);
    fillCircle(atlas, fx + w * 0.61f, fy + h * 0.5f, w * 0.045f, eye);
    fillRoundedBox(atlas, {fx + w * 0.4f, fy + h * 0.66f, w * 0.2f, h * 0.05f}, h * 0.025f, eye, eye);
    drawText(atlas, std::to_string(index), h * 0.2f, fx + w * 0.82f, fy + h * 0.14f, {255, 255, 255, 200});
}

void drawDieFace(engine::Bitmap& face, int value) {
    float w = static_cast<float>(face.width()), h = static_cast<float>(face.height());
    float r = std::min(w, h) * 0.09f;
    auto pip = [&](float px, float py) {
        fillCircle(face, w * px, h * py, r, value == 1 || value == 4 ? Rgba{200, 30, 30, 255} : Rgba{30, 30, 30, 255});
    };
    bool centre = value % 2 == 1;
    if (centre) pip(0.5f, 0.5f);
    // The tests add up instead of excluding each other: 3 is the centre plus this diagonal, 5 adds
    // the other diagonal, and 6 is both diagonals plus the middle of each side, without a centre.
    if (value >= 2) { pip(0.27f, 0.27f); pip(0.73f, 0.73f); }
    if (value >= 4) { pip(0.73f, 0.27f); pip(0.27f, 0.73f); }
    if (value == 6) { pip(0.27f, 0.5f); pip(0.73f, 0.5f); }
}

}  // namespace artgen
