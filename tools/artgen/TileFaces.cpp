/*
 * Draws mahjong tile faces through a Painter, which receives filled shapes, strokes and text. The
 * tile value is split into suit and rank, the ink set is chosen once, and one routine per suit
 * does the drawing. Dots and bamboo read positions and colours from tables indexed by rank, with
 * rank 1 drawn as a picture of its own; characters and honours are text, apart from the framed
 * blank. All of them place things as fractions of an inner frame, and since later fills cover
 * earlier ones, the order of calls is part of each design.
 */
#include "tools/artgen/TileFaces.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "rules/TileCodes.h"

namespace artgen {
namespace {

const char* const kNumerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const char* const kHonours[7] = {"東", "南", "西", "北", "中", "發", ""};

struct Ink {
    Rgba blue, red, green, dark, ivory;
};

// Out-of-range palettes are clamped, so 0 acts as 1 and 7 as 3. The result refers to static data,
// which lets the drawers pass it on by reference.
const Ink& inkFor(int palette) {
    static const Ink inks[3] = {
        {{28, 62, 140, 255}, {200, 32, 36, 255}, {22, 122, 62, 255}, {24, 28, 40, 255}, {250, 247, 236, 255}},
        {{20, 44, 110, 255}, {170, 24, 36, 255}, {14, 96, 52, 255}, {16, 20, 30, 255}, {246, 240, 222, 255}},
        {{36, 84, 178, 255}, {222, 44, 44, 255}, {28, 146, 74, 255}, {36, 40, 56, 255}, {252, 250, 244, 255}},
    };
    return inks[std::max(1, std::min(3, palette)) - 1];
}

// The face in fractions: (0, 0) top-left, (1, 1) bottom-right of the inner area, which keeps a
// small margin so that pips never touch the tile's edge.
struct Frame {
    float x, y, w, h;
    float px(float fx) const { return x + fx * w; }
    float py(float fy) const { return y + fy * h; }
    // The shorter side. Radii taken from it fit in both directions, whatever the proportions of
    // the face.
    float unit() const { return std::min(w, h); }
};

Frame innerFrame(const Painter& painter) {
    float w = static_cast<float>(painter.width()), h = static_cast<float>(painter.height());
    // A 100 by 140 picture gets margins of 6 and 7, which leaves a frame of 88 by 126 starting at
    // (6, 7).
    float mx = w * 0.06f, my = h * 0.05f;
    return {mx, my, w - 2 * mx, h - 2 * my};
}

// ---- dots -------------------------------------------------------------------------------------

// One ringed circle: a coloured disc, an ivory ring, a disc of the second colour, an ivory eye.
void drawPip(Painter& p, float cx, float cy, float r, Rgba outer, Rgba inner, const Ink& ink) {
    // Each disc covers the middle of the one before, so the fills must run from large to small.
    // With r = 10 the outer colour shows from 10 to 7.4, ivory from 7.4 to 5.6, and the inner
    // colour within that.
    p.fillCircle(cx, cy, r, outer);
    p.fillCircle(cx, cy, r * 0.74f, ink.ivory);
    p.fillCircle(cx, cy, r * 0.56f, inner);
    // Below this radius the eye would be less than 0.9 pixels in radius, so it is left out.
    if (r >= 4.5f) p.fillCircle(cx, cy, r * 0.2f, ink.ivory);
}

// The one of dots: a large rosette of rings with a petal border.
void drawBigDot(Painter& p, const Frame& f, const Ink& ink) {
    float cx = f.px(0.5f), cy = f.py(0.5f), r = f.unit() * 0.47f;
    p.fillCircle(cx, cy, r, ink.green);
    int petals = 12;
    // Twelve ivory beads, 30 degrees apart, reach from 0.72 r to 0.94 r. The ivory disc drawn next
    // stops at 0.68 r, so a thin green line stays between the beads and the rings.
    for (int i = 0; i < petals; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(petals);
        p.fillCircle(cx + r * 0.83f * std::cos(a), cy + r * 0.83f * std::sin(a), r * 0.11f, ink.ivory);
    }
    p.fillCircle(cx, cy, r * 0.68f, ink.ivory);
    p.fillCircle(cx, cy, r * 0.6f, ink.blue);
    p.fillCircle(cx, cy, r * 0.44f, ink.ivory);
    p.fillCircle(cx, cy, r * 0.36f, ink.red);
    p.fillCircle(cx, cy, r * 0.12f, ink.ivory);
}

struct Spot {
    float fx, fy;
    char colour;  // 'b' blue, 'r' red, 'g' green
};

// Also accepts 'k' for the dark ink. Any letter it does not know gives blue, so a typing error in
// a layout shows up as a blue shape, not as a failure.
Rgba pick(const Ink& ink, char colour) {
    return colour == 'r' ? ink.red : colour == 'g' ? ink.green : colour == 'k' ? ink.dark : ink.blue;
}

void drawDots(Painter& p, int rank, const Ink& ink) {
    Frame f = innerFrame(p);
    if (rank == 1) {
        drawBigDot(p, f, ink);
        return;
    }
    // Classic arrangements; `cell` is the fraction of the face a pip may take.
    static const std::vector<Spot> layouts[10] = {
        {},
        {},
        {{0.5f, 0.25f, 'g'}, {0.5f, 0.75f, 'b'}},
        {{0.2f, 0.17f, 'b'}, {0.5f, 0.5f, 'r'}, {0.8f, 0.83f, 'g'}},
        {{0.26f, 0.25f, 'b'}, {0.74f, 0.25f, 'g'}, {0.26f, 0.75f, 'g'}, {0.74f, 0.75f, 'b'}},
        {{0.22f, 0.19f, 'b'}, {0.78f, 0.19f, 'g'}, {0.5f, 0.5f, 'r'}, {0.22f, 0.81f, 'g'}, {0.78f, 0.81f, 'b'}},
        {{0.26f, 0.15f, 'g'}, {0.74f, 0.15f, 'g'}, {0.26f, 0.55f, 'r'}, {0.74f, 0.55f, 'r'}, {0.26f, 0.85f, 'r'},
         {0.74f, 0.85f, 'r'}},
        {{0.18f, 0.1f, 'g'}, {0.5f, 0.22f, 'g'}, {0.82f, 0.34f, 'g'}, {0.28f, 0.62f, 'r'}, {0.72f, 0.62f, 'r'},
         {0.28f, 0.88f, 'r'}, {0.72f, 0.88f, 'r'}},
        {{0.27f, 0.11f, 'b'}, {0.73f, 0.11f, 'b'}, {0.27f, 0.37f, 'b'}, {0.73f, 0.37f, 'b'}, {0.27f, 0.63f, 'b'},
         {0.73f, 0.63f, 'b'}, {0.27f, 0.89f, 'b'}, {0.73f, 0.89f, 'b'}},
        {{0.18f, 0.15f, 'b'}, {0.5f, 0.15f, 'b'}, {0.82f, 0.15f, 'b'}, {0.18f, 0.5f, 'r'}, {0.5f, 0.5f, 'r'},
         {0.82f, 0.5f, 'r'}, {0.18f, 0.85f, 'g'}, {0.5f, 0.85f, 'g'}, {0.82f, 0.85f, 'g'}},
    };
    // Indexed by rank like the layouts, whose first two entries are empty so that no offset is
    // needed.
    static const float radius[10] = {0, 0, 0.27f, 0.2f, 0.22f, 0.19f, 0.17f, 0.15f, 0.165f, 0.15f};
    // Radii are fractions of the face's width, capped by its height so tall stacks still fit.
    float r = std::min(f.w * radius[rank], f.h * (rank == 8 ? 0.125f : radius[rank] * (rank >= 6 ? 0.95f : 1.1f)));
    for (const Spot& s : layouts[rank]) {
        Rgba outer = pick(ink, s.colour);
        // Blue pips get a green core and green pips a blue one, while red ones are red throughout.
        Rgba inner = s.colour == 'r' ? ink.red : s.colour == 'g' ? ink.blue : ink.green;
        drawPip(p, f.px(s.fx), f.py(s.fy), r, outer, inner, ink);
    }
}

// ---- bamboo -----------------------------------------------------------------------------------

// One bamboo stick centred on (cx, cy), `length` long, turned by `degrees`: a rounded stem with a
// joint in the middle and at both ends and a light streak along it.
void drawStick(Painter& p, float cx, float cy, float length, float thickness, float degrees, Rgba colour,
               const Ink& ink) {
    // The stick is laid out upright and the painter is turned about its centre. Without the
    // matching restore the rotation would carry over into whatever is drawn next.
    p.save();
    p.rotate(cx, cy, degrees);
    float x = cx - thickness / 2, top = cy - length / 2;
    // The joints use 60 percent of the stem's colour: (22, 122, 62) becomes (13, 73, 37), rounded
    // down by the casts.
    Rgba dark{static_cast<uint8_t>(colour.r * 0.6f), static_cast<uint8_t>(colour.g * 0.6f),
              static_cast<uint8_t>(colour.b * 0.6f), 255};
    p.fillRoundedBox({x, top, thickness, length}, thickness * 0.45f, colour, colour);
    float joint = std::max(1.0f, thickness * 0.28f);
    for (float at : {0.0f, 0.5f, 1.0f}) {
        float y = top + at * length - joint / 2;
        // Keeps the end joints within the stem. For length 40 and thickness 10 the joint is 2.8
        // high: the first would start 1.4 above the top and is moved to the top, the last moves
        // from 38.6 to 37.2, and the middle one stays at 18.6.
        y = std::max(top, std::min(top + length - joint, y));
        p.fillRoundedBox({x - thickness * 0.08f, y, thickness * 1.16f, joint}, joint / 2, dark, dark);
    }
    // On thinner sticks the streak would be under 0.8 pixels wide. The two parts cover 0.1 to 0.4
    // and 0.6 to 0.9 of the length, leaving the middle joint clear.
    if (thickness >= 4) {
        Rgba streak = ink.ivory;
        streak.a = 150;
        p.fillRoundedBox({cx - thickness * 0.1f, top + length * 0.1f, thickness * 0.2f, length * 0.3f}, thickness * 0.1f,
                         streak, streak);
        p.fillRoundedBox({cx - thickness * 0.1f, top + length * 0.6f, thickness * 0.2f, length * 0.3f}, thickness * 0.1f,
                         streak, streak);
    }
    p.restore();
}

struct Stick {
    float fx, fy, fLength, degrees;
    char colour;
};

// The one of bamboo: a bird on a stick, with a fanned tail, a red crest and a yellow beak.
void drawBird(Painter& p, const Ink& ink) {
    Frame f = innerFrame(p);
    auto X = [&](float fx) { return f.px(fx); };
    auto Y = [&](float fy) { return f.py(fy); };
    float u = f.unit();
    // Tail: five feathers fanned down to the left.
    for (int i = 0; i < 5; ++i) {
        // The angles are 20, 36, 52, 68 and 84 degrees. Each feather is drawn hanging straight
        // down from the pivot, so the rotation alone makes the fan; the save and restore inside
        // the loop stop the angles from adding up.
        float degrees = 20.0f + 16.0f * static_cast<float>(i);
        p.save();
        p.rotate(X(0.42f), Y(0.62f), degrees);
        Rgba feather = i % 2 == 0 ? ink.green : ink.blue;
        p.fillEllipse({X(0.42f) - u * 0.09f, Y(0.62f), u * 0.18f, f.h * 0.36f}, feather);
        p.fillCircle(X(0.42f), Y(0.62f) + f.h * 0.3f, u * 0.05f, ink.red);
        p.restore();
    }
    // Body and wing.
    p.save();
    // The wing is drawn under the same rotation as the body, so the two tilt together about the
    // body's centre.
    p.rotate(X(0.55f), Y(0.5f), -30);
    p.fillEllipse({X(0.55f) - u * 0.3f, Y(0.5f) - f.h * 0.13f, u * 0.6f, f.h * 0.26f}, ink.green);
    p.fillEllipse({X(0.5f) - u * 0.18f, Y(0.5f) - f.h * 0.06f, u * 0.36f, f.h * 0.12f}, ink.blue);
    p.restore();
    // Head, crest, eye and beak.
    float hx = X(0.72f), hy = Y(0.27f), hr = u * 0.13f;
    // Drawn before the head, whose disc then hides the crest's base: both lower corners lie within
    // hr of the centre. The beak comes after the head and starts inside it, so no gap opens
    // between them.
    p.fillPolygon({{hx - hr * 0.3f, hy - hr * 0.7f}, {hx + hr * 0.1f, hy - hr * 2.0f}, {hx + hr * 0.6f, hy - hr * 0.6f}}, ink.red);
    p.fillCircle(hx, hy, hr, ink.red);
    // The floors of 0.8 here and 0.5 for the pupil keep the eye from vanishing on small tiles.
    p.fillCircle(hx + hr * 0.3f, hy - hr * 0.15f, std::max(0.8f, hr * 0.28f), ink.ivory);
    p.fillCircle(hx + hr * 0.35f, hy - hr * 0.15f, std::max(0.5f, hr * 0.14f), ink.dark);
    p.fillPolygon({{hx + hr * 0.8f, hy - hr * 0.35f}, {hx + hr * 2.0f, hy + hr * 0.1f}, {hx + hr * 0.8f, hy + hr * 0.45f}},
                  Rgba{232, 168, 28, 255});
    // Legs on a short perch.
    p.strokeLine({X(0.55f), Y(0.66f)}, {X(0.52f), Y(0.84f)}, std::max(1.0f, u * 0.035f), ink.red);
    p.strokeLine({X(0.64f), Y(0.62f)}, {X(0.64f), Y(0.84f)}, std::max(1.0f, u * 0.035f), ink.red);
    // At 90 degrees the stick lies flat, so its length, taken from the shorter side, runs across
    // the face and its thickness runs down it.
    drawStick(p, X(0.58f), Y(0.88f), u * 0.6f, std::max(2.0f, f.h * 0.06f), 90, ink.green, ink);
}

void drawBamboo(Painter& p, int rank, const Ink& ink) {
    if (rank == 1) {
        drawBird(p, ink);
        return;
    }
    // Positions and lengths are fractions of the frame, lengths always of its height. Two rows at
    // 0.25 and 0.75 with length 0.42 span 0.04 to 0.46 and 0.54 to 0.96, so upright sticks do not
    // meet; the three-row layouts use shorter sticks for the same reason.
    static const std::vector<Stick> layouts[10] = {
        {},
        {},
        {{0.5f, 0.25f, 0.42f, 0, 'g'}, {0.5f, 0.75f, 0.42f, 0, 'b'}},
        {{0.5f, 0.25f, 0.42f, 0, 'g'}, {0.28f, 0.75f, 0.42f, 0, 'b'}, {0.72f, 0.75f, 0.42f, 0, 'b'}},
        {{0.28f, 0.25f, 0.42f, 0, 'g'}, {0.72f, 0.25f, 0.42f, 0, 'b'}, {0.28f, 0.75f, 0.42f, 0, 'b'},
         {0.72f, 0.75f, 0.42f, 0, 'g'}},
        {{0.2f, 0.25f, 0.42f, 0, 'g'}, {0.8f, 0.25f, 0.42f, 0, 'b'}, {0.5f, 0.5f, 0.42f, 0, 'r'},
         {0.2f, 0.75f, 0.42f, 0, 'b'}, {0.8f, 0.75f, 0.42f, 0, 'g'}},
        {{0.2f, 0.25f, 0.42f, 0, 'g'}, {0.5f, 0.25f, 0.42f, 0, 'g'}, {0.8f, 0.25f, 0.42f, 0, 'g'},
         {0.2f, 0.75f, 0.42f, 0, 'b'}, {0.5f, 0.75f, 0.42f, 0, 'b'}, {0.8f, 0.75f, 0.42f, 0, 'b'}},
        {{0.5f, 0.15f, 0.28f, 0, 'r'}, {0.2f, 0.5f, 0.3f, 0, 'g'}, {0.5f, 0.5f, 0.3f, 0, 'g'},
         {0.8f, 0.5f, 0.3f, 0, 'g'}, {0.2f, 0.85f, 0.3f, 0, 'b'}, {0.5f, 0.85f, 0.3f, 0, 'b'},
         {0.8f, 0.85f, 0.3f, 0, 'b'}},
        // Eight: an M over a W, the inner sticks leaning together.
        {{0.13f, 0.25f, 0.42f, 0, 'g'}, {0.38f, 0.25f, 0.42f, 28, 'g'}, {0.62f, 0.25f, 0.42f, -28, 'g'},
         {0.87f, 0.25f, 0.42f, 0, 'g'}, {0.13f, 0.75f, 0.42f, 0, 'b'}, {0.38f, 0.75f, 0.42f, -28, 'b'},
         {0.62f, 0.75f, 0.42f, 28, 'b'}, {0.87f, 0.75f, 0.42f, 0, 'b'}},
        {{0.2f, 0.17f, 0.3f, 0, 'g'}, {0.5f, 0.17f, 0.3f, 0, 'r'}, {0.8f, 0.17f, 0.3f, 0, 'b'},
         {0.2f, 0.5f, 0.3f, 0, 'g'}, {0.5f, 0.5f, 0.3f, 0, 'r'}, {0.8f, 0.5f, 0.3f, 0, 'b'},
         {0.2f, 0.83f, 0.3f, 0, 'g'}, {0.5f, 0.83f, 0.3f, 0, 'r'}, {0.8f, 0.83f, 0.3f, 0, 'b'}},
    };
    Frame f = innerFrame(p);
    // Thickness follows the width, unlike the length, and shrinks as more sticks share a row. A
    // frame 88 wide gives 16.7 for rank 5, 14.1 for rank 9 and 11.4 for rank 8, where four sit
    // side by side and two of them lean.
    float thickness = std::max(2.0f, f.w * (rank == 8 ? 0.13f : rank >= 6 ? 0.16f : 0.19f));
    for (const Stick& s : layouts[rank]) {
        drawStick(p, f.px(s.fx), f.py(s.fy), f.h * s.fLength, thickness, s.degrees, pick(ink, s.colour), ink);
    }
}

// ---- characters and honours -------------------------------------------------------------------

void drawCharacters(Painter& p, int rank, const Ink& ink) {
    Frame f = innerFrame(p);
    TextStyle numeral;
    numeral.size = std::min(f.w * 0.86f, f.h * 0.48f);
    numeral.colour = ink.blue;
    numeral.bold = true;
    p.drawText(kNumerals[rank - 1], f.px(0.5f), f.py(0.25f), numeral);
    // Copied after the numeral's style is complete, so the bold setting carries over and only size
    // and colour change. On an 88 by 126 frame the height decides both sizes: 60.5 for the numeral
    // and 63 here.
    TextStyle wan = numeral;
    wan.size = std::min(f.w * 0.9f, f.h * 0.5f);
    wan.colour = ink.red;
    p.drawText("萬", f.px(0.5f), f.py(0.73f), wan);
}

void drawHonour(Painter& p, int rank, const Ink& ink) {
    Frame f = innerFrame(p);
    if (rank == 7) {  // the white dragon: a blank inside a double frame
        float line = std::max(1.2f, f.w * 0.07f);
        Box outer{f.px(0.1f), f.py(0.12f), f.w * 0.8f, f.h * 0.76f};
        p.strokeRoundedBox(outer, line, line, ink.blue);
        // Inset by two line widths on every side, hence four off each dimension. With a frame 88
        // wide the line is 6.16 and the inner box is 70.4 - 24.64 = 45.76 wide.
        Box inner{outer.x + line * 2, outer.y + line * 2, outer.w - line * 4, outer.h - line * 4};
        p.strokeRoundedBox(inner, line * 0.5f, std::max(1.0f, line * 0.5f), ink.blue);
        return;
    }
    TextStyle style;
    style.size = std::min(f.w * 0.96f, f.h * 0.7f);
    // Ranks 1 to 4 are the winds and share the dark ink; 5 is red and 6 is green, since rank 7 has
    // already returned.
    style.colour = rank <= 4 ? ink.dark : rank == 5 ? ink.red : ink.green;
    style.bold = true;
    p.drawText(kHonours[rank - 1], f.px(0.5f), f.py(0.5f), style);
}

}  // namespace

std::vector<int> allTileValues() {
    std::vector<int> values;
    // Count and order come from the rules' own index, so the art follows that numbering. The
    // counter is a uint8_t, so MAX_CARD_KIND must not exceed 255 or the loop would never end.
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) values.push_back(rules::tiles::toValue(index));
    return values;
}

void drawTileFace(Painter& painter, int tileValue, int palette) {
    const Ink& ink = inkFor(palette);
    int suit = tileValue >> 4, rank = tileValue & 0x0F;
    // Guards the tables behind the three suits: 0x1A has rank 10, one past the end of the
    // ten-entry layouts, and rank 0 would index the numerals at -1. Suits above 3 match none of
    // the tests below and draw nothing.
    if (suit <= 2 && (rank < 1 || rank > 9)) return;
    if (suit == 0) drawCharacters(painter, rank, ink);
    if (suit == 1) drawBamboo(painter, rank, ink);
    if (suit == 2) drawDots(painter, rank, ink);
    if (suit == 3 && rank >= 1 && rank <= 7) drawHonour(painter, rank, ink);
}

}  // namespace artgen
