// The packaged tile art: every face of every size and orientation the table lays out, the backs of
// the three colour styles, and a golden picture of the 34 faces as a player sees them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include "rules/TileCodes.h"
#include "tests/engine/RenderGoldenSupport.h"
#include "tests/resources/PackagedArt.h"

namespace {

using engine::Bitmap;

// The sheet that holds both the faces and the backs used below, given without its extension as
// loadSheetFrames() expects.
const char* const kTableSheet = "game/qeMahjong";

// Turns the running tile index into the tile code that the frame names carry, in index order. The
// golden picture depends on that order for its rows.
std::vector<int> tileValues() {
    std::vector<int> values;
    for (uint8_t index = 0; index < rules::MAX_CARD_KIND; ++index) values.push_back(rules::tiles::toValue(index));
    return values;
}

// Fills the single %x or %d of a frame name: value 0x25 turns "south_hand_tile_%x.png" into
// "south_hand_tile_25.png". A result longer than 95 characters would be cut.
std::string named(const char* pattern, int value) {
    char name[96];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

// The sheet is decoded on first use and kept until the program ends, so the tests share one copy
// and pointers into it stay valid. A failed load is remembered as well: each later call throws
// again, which gtest reports as a failure of that test.
const std::map<std::string, Bitmap>& tableFrames() {
    static const auto frames = resourcetest::loadSheetFrames(kTableSheet);
    if (!frames) throw std::runtime_error("the table sheet does not load");
    return *frames;
}

// Returns a pointer into the shared map, or null for an unknown name, so callers assert before
// they use it.
const Bitmap* frame(const std::string& name) {
    auto it = tableFrames().find(name);
    return it == tableFrames().end() ? nullptr : &it->second;
}

// A face set as the tile layer shows it: its size, and the back it lies on with the face's
// top-left corner at `offset` measured from the back's bottom-left corner, y up.
struct FaceSet {
    const char* faces;
    int width, height;
    const char* back;
    int offsetX, offsetY;
};

// Each offset belongs to its pair of face and back and differs in both directions. A change to the
// art's size or to where the face lies on the tile has to be matched here.
const FaceSet kFaceSets[] = {
    {"south_hand_tile_%x.png", 72, 90, "under_handcard_%d.png", 6, 97},
    {"south_meld_tile_%x.png", 60, 84, "under_pengcard_%d.png", 6, 93},
    {"north_meld_tile_%x.png", 40, 50, "top_pengcard_%d.png", 4, 58},
    {"south_discard_tile_%x.png", 44, 60, "under_outcard_%d.png", 5, 74},
    {"west_meld_tile_%x.png", 40, 28, "side_pengcard_%d.png", 26, 31},
    {"west_discard_tile_%x.png", 40, 30, "side_outcard_%d.png", 33, 39},
};

// The sizes are compared first, which also keeps the pixel comparison from reading past the end of
// the smaller picture.
bool samePixels(const Bitmap& a, const Bitmap& b) {
    return a.width() == b.width() && a.height() == b.height() &&
           std::equal(a.data(), a.data() + static_cast<size_t>(a.width()) * a.height(), b.data());
}

// Colours are stored multiplied by alpha, so they are divided back before the test. Ivory here
// means fully opaque with even the weakest channel at 170 or more: (240, 230, 200) passes, (240,
// 230, 120) does not.
bool isIvory(uint32_t pixel) {
    auto c = engine::unpremultiply(pixel);
    return c.a == 255 && std::min({c.r, c.g, c.b}) >= 170;
}

TEST(TileArt, EveryFaceOfEverySizeIsThereDistinctAndLiesOnTheIvoryOfEachStyle) {
    for (const FaceSet& set : kFaceSets) {
        SCOPED_TRACE(set.faces);
        std::map<int, const Bitmap*> faces;
        for (int value : tileValues()) {
            const Bitmap* face = frame(named(set.faces, value));
            ASSERT_NE(face, nullptr) << named(set.faces, value);
            EXPECT_EQ(face->width(), set.width) << value;
            EXPECT_EQ(face->height(), set.height) << value;
            faces[value] = face;
        }
        // Compares each pair once; 34 faces make 34 * 33 / 2 = 561 comparisons for each set.
        for (auto a = faces.begin(); a != faces.end(); ++a) {
            for (auto b = std::next(a); b != faces.end(); ++b) {
                EXPECT_FALSE(samePixels(*a->second, *b->second)) << std::hex << a->first << " and " << b->first;
            }
        }
        for (int style = 1; style <= 3; ++style) {
            const Bitmap* back = frame(named(set.back, style));
            ASSERT_NE(back, nullptr) << named(set.back, style);
            // Turns the offset from the bottom edge, y up, into a row from the top, y down: on a
            // back 100 high, an offset of 97 puts the face's top at row 3.
            int left = set.offsetX, top = back->height() - set.offsetY;
            for (const auto& [value, face] : faces) {
                int inked = 0, offIvory = 0;
                for (int y = 0; y < face->height(); ++y) {
                    for (int x = 0; x < face->width(); ++x) {
                        // Only pixels that show something have to lie on ivory; the transparent
                        // margin of a face may reach past it.
                        if (engine::alphaOf(face->at(x, y)) == 0) continue;
                        ++inked;
                        int bx = left + x, by = top + y;
                        bool inside = bx >= 0 && by >= 0 && bx < back->width() && by < back->height();
                        // The bounds are tested first, so a pixel beyond the back counts as
                        // spilled and is never looked up.
                        if (!inside || !isIvory(back->at(bx, by))) ++offIvory;
                    }
                }
                // More than a twentieth of the face must be painted: over 72 * 90 / 20 = 324
                // pixels for a hand tile.
                EXPECT_GT(inked, face->width() * face->height() / 20) << std::hex << value << " is nearly blank";
                EXPECT_EQ(offIvory, 0) << std::hex << value << " on style " << style << " spills off the ivory front";
            }
        }
    }
}

TEST(TileArt, BacksComeInGreenYellowAndBlue) {
    // The tile colour setting: 1 green, 2 yellow, 3 blue; face-down and face-up backs alike.
    const char* const backs[] = {"under_handcard_%d.png", "under_pengcard_%d.png", "under_koucard_%d.png",
                                 "under_outcard_%d.png",  "side_handcard_%d.png",  "side_pengcard_%d.png",
                                 "side_koucard_%d.png",   "side_outcard_%d.png",   "top_handcard_%d.png",
                                 "top_pengcard_%d.png",   "top_koucard_%d.png",    "south_discard_cover_board_%d.png"};
    for (const char* pattern : backs) {
        SCOPED_TRACE(pattern);
        std::vector<const Bitmap*> styles;
        for (int style = 1; style <= 3; ++style) {
            // The array index runs one behind the style number: styles[0] is style 1.
            const Bitmap* back = frame(named(pattern, style));
            ASSERT_NE(back, nullptr) << named(pattern, style);
            styles.push_back(back);
        }
        // The body colour one pixel row in from the top edge, at the middle, is the style's colour.
        auto body = [](const Bitmap* b) { return engine::unpremultiply(b->at(b->width() / 2, 2)); };
        auto green = body(styles[0]), yellow = body(styles[1]), blue = body(styles[2]);
        EXPECT_GT(green.g, green.r);
        EXPECT_GT(green.g, green.b);
        // Yellow is strong in red and green together, so both must clearly exceed blue. The
        // margins of 60 and 40 keep a near-grey from passing, which a bare comparison would let
        // through.
        EXPECT_GT(yellow.r, yellow.b + 60);
        EXPECT_GT(yellow.g, yellow.b + 40);
        EXPECT_GT(blue.b, blue.r);
        EXPECT_GT(blue.b, blue.g);
    }
}

TEST(TileArt, TheThirtyFourFacesOnAHandTileMatchTheirGolden) {
    // Nine tiles a row: characters, bamboo, dots, then the honours, on the green style's back.
    const Bitmap* back = frame("under_handcard_1.png");
    ASSERT_NE(back, nullptr);
    const int columns = 9, gap = 4;
    // Four rows are enough for 34 tiles at nine a row, the last holding seven. Each cell is a back
    // plus its gap, with one more gap closing the right and bottom edges. The backdrop is
    // premultiplied like the rest of the bitmap's pixels.
    Bitmap sheet(columns * (back->width() + gap) + gap, 4 * (back->height() + gap) + gap, engine::premultiply({40, 90, 60, 255}));
    auto values = tileValues();
    for (size_t i = 0; i < values.size(); ++i) {
        // Index 30 falls in column 30 % 9 = 3 and row 30 / 9 = 3.
        int x = gap + static_cast<int>(i % columns) * (back->width() + gap);
        int y = gap + static_cast<int>(i / columns) * (back->height() + gap);
        const Bitmap* face = frame(named("south_hand_tile_%x.png", values[i]));
        ASSERT_NE(face, nullptr);
        resourcetest::drawOver(sheet, *back, x, y);
        // The face goes on after the back so that it covers it. The 6 and 97 are the offsets of
        // the hand tile in kFaceSets and must change together with them.
        resourcetest::drawOver(sheet, *face, x + 6, y + back->height() - 97);
    }
    EXPECT_TRUE(rendertest::matchesGolden(sheet, "tile_faces"));
}

}  // namespace
