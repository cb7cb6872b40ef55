/*
 * Turns a UTF-8 string and a style into measured lines and then into a bitmap of premultiplied
 * white. layoutText splits the text into paragraphs, has wrapParagraph break each one when a width
 * is set, and measures the resulting lines. rasterizeText calls it first, looks up the same font
 * again, and draws every non-empty line at an offset worked out from those measurements. Positions
 * may fall outside the bitmap, so clipping happens pixel by pixel during the copy.
 */
#include "engine/render/TextRasterizer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/render/FontLibrary.h"

namespace engine {
namespace {

// A failed measurement gives 0, the same as empty text, so the wrapping code treats such a piece
// as fitting.
int textWidth(TTF_Font* font, const std::string& text) {
    if (text.empty()) return 0;
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Length in bytes of the UTF-8 sequence starting with `lead` (1 for stray bytes).
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1;
}

// Breakable pieces: a run of non-space ASCII, one space, or one multi-byte character.
std::vector<std::string> tokens(const std::string& paragraph) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < paragraph.size()) {
        auto c = static_cast<unsigned char>(paragraph[i]);
        if (c >= 0x80 || c == ' ') {
            // The clamp keeps a sequence cut off at the end of the string from counting past it: a
            // three-byte lead with one byte left yields a one-byte piece.
            size_t n = c == ' ' ? 1 : std::min(sequenceLength(c), paragraph.size() - i);
            out.push_back(paragraph.substr(i, n));
            i += n;
            continue;
        }
        size_t j = i;
        while (j < paragraph.size() && static_cast<unsigned char>(paragraph[j]) < 0x80 && paragraph[j] != ' ') ++j;
        out.push_back(paragraph.substr(i, j - i));
        i = j;
    }
    return out;
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        size_t n = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.push_back(text.substr(i, n));
        i += n;
    }
    return out;
}

// Greedy filling: each piece joins the current line while the joined text still fits. With a limit
// of 100, "hello" 50 wide, the space 10 and "world" 55, the sum of 115 is too wide, so "hello" is
// flushed without its space and "world" starts the next line.
void wrapParagraph(TTF_Font* font, const std::string& paragraph, int limit, std::vector<std::string>& lines) {
    std::string line;
    auto flush = [&] {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        line.clear();
    };
    for (const auto& token : tokens(paragraph)) {
        // The caller passes an empty `lines` for each paragraph, so spaces that open a paragraph
        // stay as indentation.
        if (token == " " && line.empty() && !lines.empty()) continue;  // no leading space after a wrap
        if (textWidth(font, line + token) <= limit) {
            line += token;
            continue;
        }
        if (!line.empty()) flush();
        // The space that overflowed is what the line broke at, so it is dropped.
        if (token == " ") continue;
        if (textWidth(font, token) <= limit) {
            line = token;
            continue;
        }
        // A word wider than the box breaks between characters.
        for (const auto& ch : characters(token)) {
            // A character is placed on an empty line without a width test; otherwise one wider
            // than the box would never be placed.
            if (!line.empty() && textWidth(font, line + ch) > limit) flush();
            line += ch;
        }
    }
    // An empty paragraph, or one whose spaces were all dropped, still has to produce one empty
    // line to keep its vertical space.
    if (!line.empty() || lines.empty() || paragraph.empty()) flush();
}

}  // namespace

TextLayout layoutText(const std::string& utf8, const TextStyle& style) {
    TextLayout layout;
    TTF_Font* font = FontLibrary::getInstance()->font(style.fontName, style.fontSize);
    if (!font) return layout;
    // Rounded down so that lines stay inside the box. At least 1, because 0 means no wrapping
    // here: a width of 0.5 becomes 1, not unlimited.
    int limit = style.boxWidth > 0 ? std::max(1, static_cast<int>(std::floor(style.boxWidth))) : 0;
    size_t start = 0;
    while (true) {
        // The part after the last '\n' also counts, so "a\n" gives two lines and an empty string
        // gives one empty line with the height of a line.
        size_t end = utf8.find('\n', start);
        std::string paragraph = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Accepts "\r\n" line ends; the '\r' would otherwise be measured and drawn.
        if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
        if (limit > 0) {
            std::vector<std::string> wrapped;
            wrapParagraph(font, paragraph, limit, wrapped);
            layout.lines.insert(layout.lines.end(), wrapped.begin(), wrapped.end());
        } else {
            layout.lines.push_back(paragraph);
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    layout.lineHeight = TTF_FontLineSkip(font);
    for (const auto& line : layout.lines) {
        int w = textWidth(font, line);
        layout.lineWidths.push_back(w);
        layout.width = std::max(layout.width, w);
    }
    layout.height = layout.lineHeight * static_cast<int>(layout.lines.size());
    if (utf8.empty()) layout.width = 0;
    return layout;
}

Bitmap rasterizeText(const std::string& utf8, const TextStyle& style) {
    TextLayout layout = layoutText(utf8, style);
    TTF_Font* font = FontLibrary::getInstance()->font(style.fontName, style.fontSize);
    // Rounded up, unlike the wrapping limit: a box of 100.4 wraps at 100 and gets a bitmap 101
    // wide.
    int boxW = style.boxWidth > 0 ? static_cast<int>(std::ceil(style.boxWidth)) : layout.width;
    int boxH = style.boxHeight > 0 ? static_cast<int>(std::ceil(style.boxHeight)) : layout.height;
    Bitmap bitmap(boxW, boxH, 0);
    // Without a font the layout is empty, so a style with both box sides set gets a blank bitmap
    // of that size.
    if (!font || bitmap.empty()) return bitmap;
    int top = 0;
    // Goes negative when the text is taller than the box: 130 in a box of 100 gives -15, which
    // cuts off the top and bottom alike.
    if (style.alignV == TextAlignV::Center) top = (boxH - layout.height) / 2;
    if (style.alignV == TextAlignV::Bottom) top = boxH - layout.height;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const std::string& line = layout.lines[i];
        if (line.empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (!rendered) continue;
        // Fixes the pixel layout so that the alpha is the top byte, as the shift by 24 below
        // expects.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) continue;
        int left = 0;
        if (style.alignH == TextAlignH::Center) left = (boxW - layout.lineWidths[i]) / 2;
        if (style.alignH == TextAlignH::Right) left = boxW - layout.lineWidths[i];
        int y0 = top + static_cast<int>(i) * layout.lineHeight;
        for (int y = 0; y < argb->h; ++y) {
            int ty = y0 + y;
            if (ty < 0 || ty >= boxH) continue;
            // The pitch is in bytes and may include padding, so rows are stepped as bytes before
            // the cast to pixels.
            const auto* in = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                               static_cast<ptrdiff_t>(y) * argb->pitch);
            uint32_t* out = bitmap.row(ty);
            for (int x = 0; x < argb->w; ++x) {
                int tx = left + x;
                if (tx < 0 || tx >= boxW) continue;
                uint32_t a = in[x] >> 24;
                if (a == 0) continue;
                uint32_t existing = out[tx] >> 24;
                a = std::max(a, existing);  // overlapping glyph boxes of neighbouring lines
                // White premultiplied by its alpha has the same value in all four channels: 0x80
                // gives 0x80808080.
                out[tx] = (a << 24) | (a << 16) | (a << 8) | a;
            }
        }
        SDL_FreeSurface(argb);
    }
    return bitmap;
}

}  // namespace engine
