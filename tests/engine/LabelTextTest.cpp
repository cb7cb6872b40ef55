// System-font text: line breaking, measuring, alignment in a box, CJK glyphs.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/TextRasterizer.h"

namespace {

using engine::TextAlignH;
using engine::TextAlignV;
using engine::TextStyle;

// A box size of 0 means no limit in that direction, so text laid out with the defaults is not
// wrapped.
TextStyle style(float size, float boxWidth = 0, float boxHeight = 0) {
    TextStyle s;
    s.fontName = "Arial";
    s.fontSize = size;
    s.boxWidth = boxWidth;
    s.boxHeight = boxHeight;
    return s;
}

// Columns (x) that hold any ink.
std::pair<int, int> inkColumns(const engine::Bitmap& b) {
    // The start values lie outside the bitmap on purpose. Without ink the result is {width, -1},
    // whose second value is below the first, and callers can tell a blank bitmap by that.
    int first = b.width(), last = -1;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (engine::alphaOf(b.at(x, y))) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(LabelText, TheDefaultFontHasChineseGlyphs) {
    TTF_Font* font = engine::FontLibrary::getInstance()->font("Arial", 24);
    ASSERT_NE(font, nullptr) << engine::FontLibrary::getInstance()->defaultFontFile();
    for (uint32_t codepoint : {0x4E2Du, 0x53D1u, 0x724Cu, 0x5C40u}) {  // 中 发 牌 局
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, codepoint)) << std::hex << codepoint;
    }
    engine::Bitmap text = engine::rasterizeText("房号", style(30));
    // Two full-width characters at size 30 should take roughly 60 pixels, so 40 leaves room for
    // differences between fonts. The next check fails on a blank bitmap.
    EXPECT_GT(text.width(), 40);
    EXPECT_GT(inkColumns(text).second, inkColumns(text).first);
}

TEST(LabelText, LinesBreakAtNewlinesAndWrapToTheBox) {
    // The width of one character serves as the unit for the boxes below, which keeps the cases
    // independent of the font's real metrics.
    auto one = engine::layoutText("中", style(24));
    ASSERT_GT(one.width, 0);
    struct Case {
        const char* what;
        std::string text;
        float box;  // in widths of one CJK character
        std::vector<std::string> lines;
    } cases[] = {
        {"no box keeps one line", "一二三四五六", 0, {"一二三四五六"}},
        {"CJK breaks anywhere", "一二三四五六", 2.5f, {"一二", "三四", "五六"}},
        {"newlines split paragraphs", "一\n二三", 0, {"一", "二三"}},
        {"empty paragraph kept", "一\n\n二", 0, {"一", "", "二"}},
        {"words stay whole", "ab cd", 0, {"ab cd"}},
        {"carriage return dropped", "一\r\n二", 0, {"一", "二"}},
    };
    for (const auto& c : cases) {
        // A box of 2.5 units has room for two characters but not for three, so six characters give
        // three lines.
        auto layout = engine::layoutText(c.text, style(24, c.box * one.width));
        EXPECT_EQ(layout.lines, c.lines) << c.what;
        // Empty paragraphs count towards the height as well: "一", "" and "二" make three line
        // heights.
        EXPECT_EQ(layout.height, layout.lineHeight * static_cast<int>(c.lines.size())) << c.what;
    }
    auto words = engine::layoutText("hello world again", style(24));
    // "hello world" is 11 of the 17 characters, about 0.65 of the full width, so it fits into 0.7
    // while the third word has to wrap.
    auto narrow = engine::layoutText("hello world again", style(24, words.width * 0.7f));
    EXPECT_EQ(narrow.lines, (std::vector<std::string>{"hello world", "again"}));
    // The box is narrower than the single word, which then has to be split inside. Joining the
    // pieces shows that no letter is lost and no hyphen added.
    auto longWord = engine::layoutText("abcdefghij", style(24, words.width * 0.2f));
    EXPECT_GT(longWord.lines.size(), 1u);
    std::string joined;
    for (const auto& l : longWord.lines) joined += l;
    EXPECT_EQ(joined, "abcdefghij");
}

TEST(LabelText, AlignmentPlacesInkInsideTheBox) {
    struct Case {
        TextAlignH h;
        TextAlignV v;
    } cases[] = {{TextAlignH::Left, TextAlignV::Top}, {TextAlignH::Center, TextAlignV::Center},
                 {TextAlignH::Right, TextAlignV::Bottom}};
    for (const auto& c : cases) {
        // The box is much larger than one character of size 24, so the ink's position depends on
        // the alignment. The limits are 40 pixels from an edge: below 40 at the left or top, above
        // 300 - 40 = 260 at the right and above 120 - 40 = 80 at the bottom.
        TextStyle s = style(24, 300, 120);
        s.alignH = c.h;
        s.alignV = c.v;
        engine::Bitmap b = engine::rasterizeText("牌", s);
        ASSERT_EQ(b.width(), 300);
        ASSERT_EQ(b.height(), 120);
        auto [first, last] = inkColumns(b);
        int middle = (first + last) / 2;
        if (c.h == TextAlignH::Left) {
            EXPECT_LT(last, 40);
        }
        if (c.h == TextAlignH::Center) {
            EXPECT_NEAR(middle, 150, 4);
        }
        if (c.h == TextAlignH::Right) {
            EXPECT_GT(first, 260);
        }
        // The same search as inkColumns, but for rows.
        int top = b.height(), bottom = -1;
        for (int y = 0; y < b.height(); ++y) {
            for (int x = 0; x < b.width(); ++x) {
                if (engine::alphaOf(b.at(x, y))) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        if (c.v == TextAlignV::Top) {
            EXPECT_LT(bottom, 40);
        }
        if (c.v == TextAlignV::Center) {
            EXPECT_NEAR((top + bottom) / 2, 60, 6);
        }
        if (c.v == TextAlignV::Bottom) {
            EXPECT_GT(top, 80);
        }
    }
}

TEST(LabelText, EmptyTextAndOddSizesAreSafe) {
    EXPECT_TRUE(engine::rasterizeText("", style(24)).empty());
    // With a box the bitmap takes the box's size even without text; without one, as in the line
    // before, it is empty.
    EXPECT_EQ(engine::rasterizeText("", style(24, 50, 20)).width(), 50);
    EXPECT_FALSE(engine::rasterizeText("x", style(0)).empty());     // clamped to 1 pixel
    EXPECT_FALSE(engine::rasterizeText("x", style(-5)).empty());
    // Bytes that are not valid UTF-8 must not make the whole text vanish; a bitmap still comes
    // back.
    EXPECT_FALSE(engine::rasterizeText("\xFF\xFE broken utf-8", style(20)).empty());
}

}  // namespace
