#pragma once
// Lays out and rasterises system-font text: paragraphs split at '\n', wrapped to a width when one
// is given (words stay whole, CJK characters break anywhere), aligned inside the box. The result
// is white coverage; the renderer tints it with the label's colour.
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Center, Bottom };

struct TextStyle {
    std::string fontName = "Arial";
    float fontSize = 24;
    // A width of 0 means unlimited (no wrapping); a height of 0 means as tall as the text.
    float boxWidth = 0;
    float boxHeight = 0;
    TextAlignH alignH = TextAlignH::Left;
    TextAlignV alignV = TextAlignV::Top;
};

struct TextLayout {
    std::vector<std::string> lines;
    std::vector<int> lineWidths;
    int lineHeight = 0;
    int width = 0;   // widest line
    int height = 0;  // all lines
};

// Line breaking and measuring only (no pixels); width/height 0 when no font is available.
TextLayout layoutText(const std::string& utf8, const TextStyle& style);

// The text's pixels: as large as the box where one is set, otherwise as large as the text.
Bitmap rasterizeText(const std::string& utf8, const TextStyle& style);

}  // namespace engine
