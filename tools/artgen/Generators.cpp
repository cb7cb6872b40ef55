/*
 * Turns one art recipe entry into image files. generate picks a generator by the entry's kind; the
 * generator paints one or more bitmaps through a Painter, may turn them by quarter turns, and
 * hands them to write, which saves the file and records its name. The generators that paint on a
 * bitmap themselves do so in an inner block, so that the Painter is destroyed, and its drawing
 * finished, before the pixels are rotated or saved. The first failure ends the entry: files saved
 * before it stay on disk and their names stay in the list.
 */
#include "tools/artgen/Generators.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/media/ImageCodec.h"
#include "tools/artgen/Painter.h"
#include "tools/artgen/Pictures.h"
#include "tools/artgen/TileFaces.h"

namespace artgen {
namespace {

const Rgba kTransparent{0, 0, 0, 0};

// The value must be a JSON object, as FindMember requires. A missing box, or one that is not an
// array of four, gives the whole picture; a single element that is not a number becomes 0, so [10,
// 20, "a", 40] has width 0 and the box shapes draw nothing.
Box boxField(const rapidjson::Value& v, int width, int height) {
    Box box{0, 0, static_cast<float>(width), static_cast<float>(height)};
    auto m = v.FindMember("box");
    if (m != v.MemberEnd() && m->value.IsArray() && m->value.Size() == 4) {
        float f[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) f[i] = m->value[i].IsNumber() ? static_cast<float>(m->value[i].GetDouble()) : 0;
        box = {f[0], f[1], f[2], f[3]};
    }
    return box;
}

// Entries that are not a pair of numbers are dropped and the rest keep their order, so the points
// on both sides of a bad one become neighbours and are joined directly.
std::vector<Point> pointsField(const rapidjson::Value& v) {
    std::vector<Point> points;
    auto m = v.FindMember("points");
    if (m == v.MemberEnd() || !m->value.IsArray()) return points;
    for (const auto& p : m->value.GetArray()) {
        if (p.IsArray() && p.Size() == 2 && p[0].IsNumber() && p[1].IsNumber()) {
            points.push_back({static_cast<float>(p[0].GetDouble()), static_cast<float>(p[1].GetDouble())});
        }
    }
    return points;
}

// Draws one layer in a fixed order: shape, border, grain, text. Later steps lie over earlier ones,
// so the text is not speckled by its own layer's grain. An unknown shape draws nothing, but grain
// and text still apply.
void drawLayer(Painter& painter, const rapidjson::Value& layer) {
    std::string shape = stringField(layer, "shape", "rect");
    Box box = boxField(layer, painter.width(), painter.height());
    Rgba fill = colourField(layer, "fill", kTransparent);
    // Falling back to fill makes both gradient ends equal, which Painter treats as a flat fill.
    Rgba fill2 = colourField(layer, "fill2", fill);
    // A "round" box of 60 by 30 without a radius gets 30 / 6 = 5; a "rect" gets square corners
    // unless the recipe gives a radius.
    float radius = numberField(layer, "radius", shape == "round" ? std::min(box.w, box.h) / 6 : 0);
    float borderWidth = numberField(layer, "borderWidth", shape == "ring" ? 3 : 2);
    // The turn around the box centre covers the shape, its border and the text, and ends at
    // restore below, so the next layer starts unturned. Grain is written straight to the pixels
    // and ignores it.
    painter.save();
    painter.rotate(box.x + box.w / 2, box.y + box.h / 2, numberField(layer, "angle", 0));
    if (shape == "rect" || shape == "round") {
        if (fill.a || fill2.a) painter.fillRoundedBox(box, radius, fill, fill2);
    } else if (shape == "circle") {
        if (fill.a) painter.fillCircle(box.x + box.w / 2, box.y + box.h / 2, std::min(box.w, box.h) / 2, fill);
    } else if (shape == "ring") {
        // A ring has no separate line colour: fill colours the band and borderWidth is its
        // thickness, growing inwards from the box edge.
        painter.strokeCircle(box.x + box.w / 2, box.y + box.h / 2, std::min(box.w, box.h) / 2, borderWidth, fill);
    } else if (shape == "ellipse") {
        painter.fillEllipse(box, fill);
    } else if (shape == "arrow") {
        painter.fillArrow(box, stringField(layer, "direction", "up"), fill);
    } else if (shape == "star") {
        painter.fillStar(box, fill);
    } else if (shape == "polygon") {
        painter.fillPolygon(pointsField(layer), fill);
    } else if (shape == "line") {
        auto points = pointsField(layer);
        // Joins consecutive points, so three points give two segments. Starting at 1 keeps i - 1
        // valid, and an empty or single-point list draws nothing.
        for (size_t i = 1; i < points.size(); ++i) painter.strokeLine(points[i - 1], points[i], borderWidth, fill);
    }
    // Limited to the shapes that have a matching outline call in Painter; for the others a
    // "border" field has no effect.
    if (hasField(layer, "border") && (shape == "rect" || shape == "round" || shape == "circle")) {
        Rgba border = colourField(layer, "border", kTransparent);
        if (shape == "circle") {
            painter.strokeCircle(box.x + box.w / 2, box.y + box.h / 2, std::min(box.w, box.h) / 2, borderWidth, border);
        } else {
            painter.strokeRoundedBox(box, radius, borderWidth, border);
        }
    }
    int grain = static_cast<int>(numberField(layer, "grain", 0));
    // Grain covers the whole bitmap, including what earlier layers drew, and not just this layer's
    // box. The seed depends on the picture size alone, for example 100 * 31 + 50 = 3150, so
    // repeated runs give the same speckle.
    if (grain > 0) painter.addGrain(static_cast<unsigned>(painter.width() * 31 + painter.height()), grain);
    std::string text = stringField(layer, "text");
    if (!text.empty()) {
        TextStyle style;
        // Half the box height, but at least 10: a box 40 high gives 20, one 12 high gives 10
        // rather than 6.
        style.size = numberField(layer, "fontSize", std::max(10.0f, box.h * 0.5f));
        style.colour = colourField(layer, "textColor", Rgba{255, 255, 255, 255});
        style.bold = boolField(layer, "bold", false);
        style.outline = colourField(layer, "textOutline", kTransparent);
        // Naming an outline colour is enough to get an outline, 2 pixels wide; without a colour
        // the default width is 0.
        style.outlineWidth = numberField(layer, "textOutlineWidth", style.outline.a ? 2 : 0);
        painter.drawText(text, box.x + box.w / 2, box.y + box.h / 2, style);
    }
    painter.restore();
}

// Array order is stacking order: the first layer lies at the bottom. Elements that are not objects
// are skipped, because the field lookups in drawLayer need an object.
void drawLayers(Painter& painter, const rapidjson::Value& entry) {
    auto layers = entry.FindMember("layers");
    if (layers == entry.MemberEnd() || !layers->value.IsArray()) return;
    for (const auto& layer : layers->value.GetArray()) {
        if (layer.IsObject()) drawLayer(painter, layer);
    }
}

// A fresh transparent image of the entry's size with its layers drawn.
Bitmap layered(const RecipeEntry& entry, int width, int height) {
    Bitmap image(width, height, 0);
    Painter painter(image);
    drawLayers(painter, *entry.json);
    return image;
}

// Turns in whole quarter turns clockwise. Adding 4 before the second remainder brings negative
// angles into 0..3: -90 gives -1, then 3 turns, while 450 gives 5, then 1. The integer division
// drops the rest, so 45 turns nothing.
Bitmap rotated(const Bitmap& bitmap, int degrees) {
    Bitmap result = bitmap;
    for (int turns = ((degrees / 90) % 4 + 4) % 4; turns > 0; --turns) result = result.rotatedClockwise();
    return result;
}

// The name may contain subfolders, as the file's parent folder is created first. The name is
// recorded relative to folder, and only after the save succeeded.
bool write(const Bitmap& bitmap, const std::string& folder, const std::string& name, std::vector<std::string>& written,
           std::string& error) {
    std::filesystem::path path = std::filesystem::path(folder) / name;
    std::error_code ignored;
    // The error code overload keeps a failure from throwing; the result of the save below decides
    // what is reported.
    std::filesystem::create_directories(path.parent_path(), ignored);
    if (!engine::saveImage(bitmap, path.string())) {
        error = "cannot write " + path.string();
        return false;
    }
    written.push_back(name);
    return true;
}

// Replaces the first occurrence only. The marker must be two characters long, like "%x" or "%d",
// because the replace length is fixed at 2. A pattern without the marker comes back unchanged, so
// recipes that write several files need it to keep the names apart.
std::string substitute(const std::string& pattern, const char* marker, const std::string& value) {
    std::string out = pattern;
    auto at = out.find(marker);
    if (at != std::string::npos) out.replace(at, 2, value);
    return out;
}

// Accepts only two integers in 1..1024. On false, w and h may already hold the rejected values, so
// callers must not use them.
bool cellField(const rapidjson::Value& v, int& w, int& h) {
    auto m = v.FindMember("cell");
    if (m == v.MemberEnd() || !m->value.IsArray() || m->value.Size() != 2 || !m->value[0].IsInt() || !m->value[1].IsInt()) {
        return false;
    }
    w = m->value[0].GetInt();
    h = m->value[1].GetInt();
    return w > 0 && h > 0 && w <= 1024 && h <= 1024;
}

// Splits text into characters by the lead byte, which tells how many bytes belong together: "A東"
// becomes one piece of 1 byte and one of 3. Sequences are not validated, but substr stops at the
// end of the text, so a cut-off last character cannot read past it.
std::vector<std::string> utf8Characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t n = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Writes one file per value of allTileValues. The layers are redrawn on a fresh bitmap for each
// value and lie under the face, and the value goes into the name in lower-case hex: 26 turns "%x"
// into "1a".
bool generateTileFaces(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                       std::string& error) {
    const auto& v = *entry.json;
    int palette = static_cast<int>(numberField(v, "palette", 1));
    int rotate = static_cast<int>(numberField(v, "rotate", 0));
    for (int value : allTileValues()) {
        Bitmap face = layered(entry, entry.width, entry.height);
        {
            Painter painter(face);
            drawTileFace(painter, value, palette);
        }
        char hex[8];
        std::snprintf(hex, sizeof hex, "%x", value);
        if (!write(rotated(face, rotate), folder, substitute(entry.name, "%x", hex), written, error)) return false;
    }
    return true;
}

// Writes the three colour styles, numbered 1 to 3 in the file name. Unlike the tile faces, the
// recipe's layers are drawn after the tile and so lie on top of it.
bool generateTileBacks(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                       std::string& error) {
    const auto& v = *entry.json;
    bool hasFront = hasField(v, "front");
    Box front;
    auto m = v.FindMember("front");
    if (hasFront && m->value.IsArray() && m->value.Size() == 4) {
        float f[4];
        for (rapidjson::SizeType i = 0; i < 4; ++i) f[i] = m->value[i].IsNumber() ? static_cast<float>(m->value[i].GetDouble()) : 0;
        front = {f[0], f[1], f[2], f[3]};
    }
    // The default corner follows the shorter side: a 100 by 140 tile gets a radius of 12.
    float radius = numberField(v, "radius", std::min(entry.width, entry.height) * 0.12f);
    for (int style = 1; style <= 3; ++style) {
        Bitmap back(entry.width, entry.height, 0);
        {
            Painter painter(back);
            // A null front asks drawTileBack for the panel pattern of a face-down tile instead of
            // an ivory side.
            drawTileBack(painter, style, hasFront ? &front : nullptr, radius, boolField(v, "hollow", false));
            drawLayers(painter, v);
        }
        int rotate = static_cast<int>(numberField(v, "rotate", 0));
        if (!write(rotated(back, rotate), folder, substitute(entry.name, "%d", std::to_string(style)), written, error)) return false;
    }
    return true;
}

// Packs head pictures into one image whose size comes from cell, columns and rows; the entry's own
// size and layers are not used.
bool generateFaceAtlas(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                       std::string& error) {
    const auto& v = *entry.json;
    int cw = 0, ch = 0;
    if (!cellField(v, cw, ch)) {
        error = entry.name + ": faceAtlas needs \"cell\"";
        return false;
    }
    int columns = static_cast<int>(numberField(v, "columns", 8));
    int rows = static_cast<int>(numberField(v, "rows", 12));
    if (columns <= 0 || rows <= 0 || cw * columns > engine::kMaxImageSide || ch * rows > engine::kMaxImageSide) {
        error = entry.name + ": faceAtlas grid too large or empty";
        return false;
    }
    Bitmap atlas(cw * columns, ch * rows, 0);
    {
        Painter painter(atlas);
        // Fills row by row, which fixes where a picture is found by its index: with 8 columns,
        // index 10 lands in column 2 of row 1.
        for (int i = 0; i < columns * rows; ++i) drawHeadPicture(painter, (i % columns) * cw, (i / columns) * ch, cw, ch, i);
    }
    return write(atlas, folder, entry.name, written, error);
}

// Draws the glyphs side by side in cells of equal width, in the order of the "glyphs" string, so a
// reader can find a glyph by its position times the cell width.
bool generateDigitStrip(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                        std::string& error) {
    const auto& v = *entry.json;
    int cw = 0, ch = 0;
    if (!cellField(v, cw, ch)) {
        error = entry.name + ": digitStrip needs \"cell\"";
        return false;
    }
    auto glyphs = utf8Characters(stringField(v, "glyphs", "0123456789"));
    // Counts characters, not bytes, so a multi-byte glyph takes one cell. An explicitly empty
    // "glyphs" string is refused here.
    if (glyphs.empty() || cw * static_cast<long>(glyphs.size()) > engine::kMaxImageSide) {
        error = entry.name + ": digitStrip needs between one glyph and a strip that fits";
        return false;
    }
    Bitmap strip(cw * static_cast<int>(glyphs.size()), ch, 0);
    TextStyle style;
    style.colour = colourField(v, "textColor", Rgba{255, 255, 255, 255});
    style.size = numberField(v, "fontSize", ch * 0.85f);
    style.bold = boolField(v, "bold", false);
    style.outline = colourField(v, "textOutline", kTransparent);
    style.outlineWidth = numberField(v, "textOutlineWidth", style.outline.a ? 2 : 0);
    {
        Painter painter(strip);
        for (size_t i = 0; i < glyphs.size(); ++i) {
            // The half cell puts the glyph in the middle of its cell: with cells 20 wide, glyph 3
            // is centred at 20 * 3.5 = 70.
            painter.drawText(glyphs[i], cw * (static_cast<float>(i) + 0.5f), ch / 2.0f, style);
        }
    }
    return write(strip, folder, entry.name, written, error);
}

// Writes six files, with the recipe's layers as the body of the die and the pips over them.
bool generateDice(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                  std::string& error) {
    for (int value = 1; value <= 6; ++value) {
        Bitmap face = layered(entry, entry.width, entry.height);
        {
            Painter painter(face);
            drawDieFace(painter, value);
        }
        if (!write(face, folder, substitute(entry.name, "%d", std::to_string(value)), written, error)) return false;
    }
    return true;
}

// Writes one image per animation step. All steps show the same ring of dots, as many as there are
// frames, and only the alphas move on, so after the last frame the cycle joins up with the first.
bool generateSpinner(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
                     std::string& error) {
    const auto& v = *entry.json;
    int frames = static_cast<int>(numberField(v, "frames", 8));
    if (frames < 1 || frames > 64) {
        error = entry.name + ": spinner \"frames\" must be 1..64";
        return false;
    }
    Rgba colour = colourField(v, "fill", Rgba{255, 255, 255, 255});
    for (int f = 0; f < frames; ++f) {
        Bitmap image = layered(entry, entry.width, entry.height);
        {
            Painter painter(image);
            // Dot centres lie at 0.7 and dot radii are 0.14 of half the shorter side, so the ring
            // reaches 0.84 and stays within the picture.
            float cx = entry.width / 2.0f, cy = entry.height / 2.0f, r = std::min(cx, cy) * 0.7f;
            for (int i = 0; i < frames; ++i) {
                float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(frames);
                Rgba dot = colour;
                // How many steps ago the bright spot passed dot i; adding frames keeps the
                // remainder from going negative. With 8 frames at f = 2, dot 2 has age 0, dot 1
                // has age 1 and dot 3 has age 7.
                int age = (f - i + frames) % frames;
                // Fades from 255 down to 55 for the oldest dot; with 8 frames, age 1 gives 255 -
                // 200 / 7 = 227. This replaces any alpha in "fill". The max avoids a division by
                // zero for a single frame.
                dot.a = static_cast<uint8_t>(255 - age * 200 / std::max(1, frames - 1));
                // Sine for x and minus cosine for y put dot 0 at the top and let the index run
                // clockwise.
                painter.fillCircle(cx + r * std::sin(angle), cy - r * std::cos(angle), std::min(cx, cy) * 0.14f, dot);
            }
        }
        if (!write(image, folder, substitute(entry.name, "%d", std::to_string(f + 1)), written, error)) return false;
    }
    return true;
}

}  // namespace

bool generate(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
              std::string& error) {
    // Checked only after faceAtlas and digitStrip have been dispatched, since those two compute
    // their image size from "cell" and may leave the entry's size out.
    bool sized = entry.width > 0 && entry.height > 0 && entry.width <= engine::kMaxImageSide &&
                 entry.height <= engine::kMaxImageSide;
    if (entry.kind == "faceAtlas") return generateFaceAtlas(entry, folder, written, error);
    if (entry.kind == "digitStrip") return generateDigitStrip(entry, folder, written, error);
    if (!sized) {
        error = entry.name + ": missing or bad \"size\"";
        return false;
    }
    if (entry.kind == "tileFace") return generateTileFaces(entry, folder, written, error);
    if (entry.kind == "tileBack") return generateTileBacks(entry, folder, written, error);
    if (entry.kind == "dice") return generateDice(entry, folder, written, error);
    if (entry.kind == "spinner") return generateSpinner(entry, folder, written, error);
    // The plain "layers" kind falls through to the single image below; a new kind has to be
    // dispatched before this test or it is reported as unknown.
    if (entry.kind != "layers") {
        error = entry.name + ": unknown kind " + entry.kind;
        return false;
    }
    Bitmap image = layered(entry, entry.width, entry.height);
    int rotate = static_cast<int>(numberField(*entry.json, "rotate", 0));
    return write(rotated(image, rotate), folder, entry.name, written, error);
}

}  // namespace artgen
