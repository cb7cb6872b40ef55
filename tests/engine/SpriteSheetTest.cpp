// Sheet descriptors, the packer, and frames by name from a loaded sheet.
#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/SheetDescriptor.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

using engine::Bitmap;
using testsupport::TempDir;

// Frame a.png spells out its placement, while b.png leaves out offset and sourceSize to exercise
// the defaults. A rotated rect keeps its unturned width and height: b.png is 30 by 8 but covers 8
// by 30 on the sheet, from y 0 to 30, which still fits the height of 32.
const char* kValidSheet = R"({
  "format": "tavuan-sheet", "version": 1, "texture": "s.png", "size": [64, 32],
  "frames": {
    "a.png": {"rect": [0, 0, 10, 20], "rotated": false, "offset": [1.5, -2], "sourceSize": [14, 26]},
    "b.png": {"rect": [10, 0, 30, 8], "rotated": true}
  }
})";

TEST(SpriteSheetDescriptor, ReadsFramesWithTheirPlacement) {
    std::string error;
    auto sheet = engine::parseSheetDescriptor(kValidSheet, &error);
    ASSERT_TRUE(sheet) << error;
    EXPECT_EQ(sheet->texture, "s.png");
    ASSERT_EQ(sheet->frames.size(), 2u);
    // Indexing by position works for either text order or name order, because a.png comes first in
    // both.
    const auto& a = sheet->frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.width, 10);
    EXPECT_EQ(a.height, 20);
    EXPECT_FLOAT_EQ(a.offsetX, 1.5f);
    EXPECT_FLOAT_EQ(a.offsetY, -2.0f);
    EXPECT_EQ(a.sourceWidth, 14);
    EXPECT_EQ(a.sourceHeight, 26);
    const auto& b = sheet->frames[1];
    EXPECT_TRUE(b.rotated);
    EXPECT_EQ(b.sourceWidth, 30);  // no sourceSize: the rect itself
}

// Bounds are checked on the area a frame really covers. "frame outside" ends at 4 + 5 = 9 on a
// sheet 8 wide, and "rotated outside" turns 8 by 2 into 2 by 8 on a sheet 4 high. "overflowing
// origin" adds 2 to the largest 32-bit int, so a plain x + width check would wrap round and let it
// through.
TEST(SpriteSheetDescriptor, RejectsInvalidDocuments) {
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"not json", "{"},
        {"array", "[]"},
        {"wrong format", R"({"format": "plist", "texture": "s.png", "size": [8, 8], "frames": {}})"},
        {"no texture", R"({"format": "tavuan-sheet", "size": [8, 8], "frames": {}})"},
        {"zero size", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [0, 8], "frames": {}})"},
        {"huge size", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [100000, 8], "frames": {}})"},
        {"frame outside", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [4, 0, 5, 2]}}})"},
        {"rotated outside", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 4], "frames": {"a": {"rect": [0, 0, 8, 2], "rotated": true}}})"},
        {"empty frame", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [0, 0, 0, 2]}}})"},
        {"negative origin", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [-1, 0, 2, 2]}}})"},
        {"overflowing origin", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [2147483647, 0, 2, 2]}}})"},
        {"source smaller", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [0, 0, 4, 4], "sourceSize": [3, 4]}}})"},
        {"rect not ints", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [0, 0, "4", 4]}}})"},
        {"repeated name", R"({"format": "tavuan-sheet", "texture": "s.png", "size": [8, 8], "frames": {"a": {"rect": [0, 0, 1, 1]}, "a": {"rect": [0, 0, 1, 1]}}})"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so a message left by an earlier case cannot satisfy the
        // check below.
        std::string error;
        EXPECT_FALSE(engine::parseSheetDescriptor(c.json, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// Only the ending is swapped, and the folder part is kept. A name with another ending passes
// through unchanged, and so does a bare ".plist", which has no stem to put before ".json".
TEST(SpriteSheetDescriptor, PlistNamesMapToTheDescriptor) {
    EXPECT_EQ(engine::sheetDescriptorNameFor("game_image.plist"), "game_image.json");
    EXPECT_EQ(engine::sheetDescriptorNameFor("nimAudio/NIM_Audio_Pic.plist"), "nimAudio/NIM_Audio_Pic.json");
    EXPECT_EQ(engine::sheetDescriptorNameFor("x.json"), "x.json");
    EXPECT_EQ(engine::sheetDescriptorNameFor(".plist"), ".plist");
}

// Distinct opaque colour per input and per pixel row, with a transparent border of `margin`.
Bitmap sample(int w, int h, int seed, int margin) {
    // The margin is added on both sides, so sample(6, 40, 2, 3) is 12 by 46 and should trim back
    // to 6 by 40. The fill of 0 is fully transparent, which is what the packer trims away.
    Bitmap image(w + 2 * margin, h + 2 * margin, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Seed goes to red, x to green and y to blue, so a pixel taken from the wrong picture
            // or place shows up as a different colour. The products stay inside their byte up to
            // seed 6, x 36 and y 51; beyond that they spill into the next channel.
            image.set(x + margin, y + margin, 0xFF000000u | uint32_t(seed * 40) << 16 | uint32_t(x * 7) << 8 | uint32_t(y * 5));
        }
    }
    return image;
}

// Pixel (u, v) of a packed frame's trimmed picture, read back from the atlas the way the renderer
// does: rotated frames are stored turned a quarter clockwise.
uint32_t framePixel(const Bitmap& atlas, const engine::SheetFrame& f, int u, int v) {
    // For a rotated frame the top row of the picture becomes the right-hand column in the atlas.
    // With a 6 by 40 picture, (0, 0) is read at f.x + 39, f.y and (0, 39) at f.x, f.y.
    if (!f.rotated) return atlas.at(f.x + u, f.y + v);
    return atlas.at(f.x + (f.height - 1 - v), f.y + u);
}

// Runs the same pictures with rotation off and on, and compares every visible frame with its
// source pixel by pixel. The frames are taken from the reread descriptor, so a value lost in the
// text form fails here too.
TEST(SpriteSheetPacker, PacksTrimsAndRotatesWithoutLosingPixels) {
    for (bool rotate : {false, true}) {
        std::vector<engine::PackInput> inputs;
        inputs.push_back({"wide.png", sample(30, 10, 1, 0)});
        inputs.push_back({"tall.png", sample(6, 40, 2, 3)});
        inputs.push_back({"small.png", sample(4, 4, 3, 5)});
        // Fully transparent: there is nothing left after trimming, yet the frame must still be
        // listed with its full 9 by 9 source size.
        inputs.push_back({"blank.png", Bitmap(9, 9, 0)});
        engine::PackOptions options;
        options.allowRotation = rotate;
        std::string error;
        auto packed = engine::packSheet(inputs, "t.png", options, error);
        ASSERT_TRUE(packed) << error;
        // The descriptor survives a round trip through its text form.
        auto reread = engine::parseSheetDescriptor(engine::serializeSheetDescriptor(packed->descriptor), &error);
        ASSERT_TRUE(reread) << error;
        ASSERT_EQ(reread->frames.size(), 4u);
        for (const auto& f : reread->frames) {
            // Looked up by name, since the packer may list the frames in another order than the
            // inputs.
            const Bitmap* source = nullptr;
            for (const auto& in : inputs) {
                if (in.name == f.name) source = &in.image;
            }
            ASSERT_NE(source, nullptr);
            EXPECT_EQ(f.sourceWidth, source->width()) << f.name;
            EXPECT_EQ(f.sourceHeight, source->height()) << f.name;
            // Only the picture that is taller than wide is expected to be turned, and only when
            // the options allow it.
            EXPECT_EQ(f.rotated, rotate && f.name == "tall.png") << f.name;
            // No visible pixels to compare; its sizes and rotation flag have been checked by now.
            if (f.name == "blank.png") continue;
            // The trimmed rect sits where offset says: its top-left in the original image.
            float left = f.sourceWidth / 2.0f + f.offsetX - f.width / 2.0f;
            // The offset runs from the centre of the source to the centre of the trimmed rect with
            // y pointing up, while rows count downwards, hence the minus sign. For tall.png the
            // offset is 0, so top is 46 / 2 - 40 / 2 = 3, which is its margin.
            float top = f.sourceHeight / 2.0f - f.offsetY - f.height / 2.0f;
            for (int v = 0; v < f.height; ++v) {
                for (int u = 0; u < f.width; ++u) {
                    // ASSERT rather than EXPECT, so one misplaced frame reports its first wrong
                    // pixel instead of hundreds.
                    ASSERT_EQ(framePixel(packed->atlas, f, u, v),
                              source->at(static_cast<int>(left) + u, static_cast<int>(top) + v))
                        << f.name << " " << u << "," << v;
                }
            }
        }
    }
}

TEST(SpriteSheetPacker, RefusesWhatDoesNotFitAndRepeatedNames) {
    std::string error;
    engine::PackOptions small;
    small.maxSize = 32;
    std::vector<engine::PackInput> big;
    // The 40 pixel side is longer than the limit of 32 either way round, so turning the picture
    // could not help.
    big.push_back({"big.png", sample(40, 4, 1, 0)});
    EXPECT_FALSE(engine::packSheet(big, "t.png", small, error));
    EXPECT_NE(error.find("do not fit"), std::string::npos);
    std::vector<engine::PackInput> twice;
    twice.push_back({"a.png", sample(2, 2, 1, 0)});
    // A different seed gives a different picture, so it is the name alone that clashes. Frames are
    // found by name, and two with the same one could not be told apart.
    twice.push_back({"a.png", sample(2, 2, 2, 0)});
    EXPECT_FALSE(engine::packSheet(twice, "t.png", {}, error));
}

// The file utilities and both caches are process-wide singletons, so the fixture empties them
// before and after each test. Without that, a frame or texture from one test could answer a lookup
// in the next.
class SpriteSheetCache : public ::testing::Test {
protected:
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        // Relative names such as "sheets/first.plist" are resolved against this test's own folder.
        engine::FileUtils::getInstance()->setDefaultResourceRootPath(dir.str());
        cache()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    void TearDown() override {
        cache()->removeSpriteFrames();
        engine::TextureCache::getInstance()->removeAllTextures();
        engine::FileUtils::getInstance()->reset();
    }
    static engine::SpriteFrameCache* cache() { return engine::SpriteFrameCache::getInstance(); }

    // Packs the named samples into <folder>/<stem>.json and .png.
    void writeSheet(const std::string& stem, const std::vector<std::string>& names, int seed) {
        std::vector<engine::PackInput> inputs;
        // Each name gets the next seed, so no two frames in a sheet look alike. The margin of 1
        // makes each source 7 by 9 around a 5 by 7 picture.
        for (const auto& name : names) inputs.push_back({name, sample(5, 7, seed++, 1)});
        std::string error;
        // The descriptor names its texture without a folder, and the image is saved beside it in
        // sheets.
        auto packed = engine::packSheet(inputs, stem + ".png", {}, error);
        // ASSERT_TRUE needs a function returning void. A failure ends this helper, while the
        // calling test carries on.
        ASSERT_TRUE(packed) << error;
        std::filesystem::create_directories(dir / "sheets");
        ASSERT_TRUE(engine::saveImage(packed->atlas, (dir / "sheets" / (stem + ".png")).string()));
        testsupport::writeFile(dir / "sheets" / (stem + ".json"), engine::serializeSheetDescriptor(packed->descriptor));
    }

    TempDir dir;
};

// Only game_image.json exists on disk, so the load passes only if the plist name is mapped to it.
// The rect has the trimmed size of 5 by 7, while the original size still includes the border, 7 by
// 9.
TEST_F(SpriteSheetCache, LoadsByPlistNameAndFindsFrames) {
    writeSheet("game_image", {"south_hand_tile_11.png", "tingFlag.png"}, 1);
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/game_image.plist"));
    EXPECT_TRUE(cache()->isSpriteFramesWithFileLoaded("sheets/game_image.plist"));
    engine::SpriteFrame* frame = cache()->getSpriteFrameByName("south_hand_tile_11.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_FLOAT_EQ(frame->getRect().width, 5);
    EXPECT_FLOAT_EQ(frame->getRect().height, 7);
    EXPECT_FLOAT_EQ(frame->getOriginalWidth(), 7);
    EXPECT_FLOAT_EQ(frame->getOriginalHeight(), 9);
    EXPECT_NE(frame->getTexture(), nullptr);
    EXPECT_TRUE(cache()->hasSpriteFrame("tingFlag.png"));
}

// Three lookups of one name give one warning, and a second name gets its own, so the log is
// limited by name and not by a single flag.
TEST_F(SpriteSheetCache, MissingFrameIsLoggedOncePerName) {
    testsupport::LogCapture log(engine::LogLevel::Warning);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(cache()->getSpriteFrameByName("nope.png"), nullptr);
    EXPECT_EQ(cache()->getSpriteFrameByName("other.png"), nullptr);
    EXPECT_EQ(log.count("nope.png"), 1u);
    EXPECT_EQ(log.count("other.png"), 1u);
}

// Both sheets define shared.png, and the one loaded later takes over the name. Removing a sheet
// must therefore check who owns each entry now, not just walk through the names it once brought
// in.
TEST_F(SpriteSheetCache, RemovingASheetForgetsOnlyFramesItStillOwns) {
    writeSheet("first", {"shared.png", "only_first.png"}, 1);
    writeSheet("second", {"shared.png", "only_second.png"}, 4);
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/first.plist"));
    ASSERT_TRUE(cache()->addSpriteFramesWithFile("sheets/second.plist"));
    // Taken before the removal and held by reference, so the frame outlives its cache entry.
    engine::RefPtr<engine::SpriteFrame> kept = cache()->getSpriteFrameByName("only_first.png");
    cache()->removeSpriteFramesFromFile("sheets/first.plist");
    EXPECT_FALSE(cache()->hasSpriteFrame("only_first.png"));
    EXPECT_TRUE(cache()->hasSpriteFrame("shared.png"));  // taken over by the second sheet
    EXPECT_TRUE(cache()->hasSpriteFrame("only_second.png"));
    EXPECT_NE(kept->getTexture(), nullptr);  // a frame already handed out stays usable
    cache()->removeSpriteFramesFromFile("sheets/second.plist");
    EXPECT_EQ(cache()->frameCount(), 0u);
}

// Each case breaks one thing and leaves the rest intact, so the failure has one cause. A sheet
// must load whole or not at all: no frames may be left behind, and the file may not count as
// loaded.
TEST_F(SpriteSheetCache, BrokenSheetsLoadNothingAndDoNotCrash) {
    writeSheet("good", {"a.png"}, 1);
    std::string goodJson = testsupport::readFile(dir / "sheets" / "good.json");
    struct Case {
        const char* what;
        std::string json;
        std::string atlas;  // "" keeps no atlas file
    } cases[] = {
        {"malformed descriptor", "{\"format\":", "good.png"},
        {"atlas missing", goodJson, ""},
        {"atlas not an image", goodJson, "garbage"},
    };
    for (const auto& c : cases) {
        testsupport::writeFile(dir / "sheets" / "bad.json", c.json);
        std::filesystem::remove(dir / "sheets" / "bad_atlas.png");
        std::string json = c.json;
        auto at = json.find("good.png");
        // The 8 characters of "good.png" are swapped for a separate atlas name, so the cases can
        // remove or spoil that file without touching good.png. The malformed text does not contain
        // the name and stays as it is.
        if (at != std::string::npos) json.replace(at, 8, "bad_atlas.png");
        testsupport::writeFile(dir / "sheets" / "bad.json", json);
        // The atlas field selects one of three set-ups: a copy of the valid image, no file at all,
        // or the string itself written as the file's bytes.
        if (c.atlas == "good.png") {
            std::filesystem::copy_file(dir / "sheets" / "good.png", dir / "sheets" / "bad_atlas.png");
        } else if (!c.atlas.empty()) {
            testsupport::writeFile(dir / "sheets" / "bad_atlas.png", c.atlas);
        }
        EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/bad.plist")) << c.what;
        EXPECT_FALSE(cache()->isSpriteFramesWithFileLoaded("sheets/bad.plist")) << c.what;
        // The cases reuse the same atlas path, so whatever the texture cache kept for it must go
        // before the next one.
        engine::TextureCache::getInstance()->removeAllTextures();
    }
    EXPECT_FALSE(cache()->addSpriteFramesWithFile("sheets/absent.plist"));
    EXPECT_EQ(cache()->frameCount(), 0u);
}

}  // namespace
