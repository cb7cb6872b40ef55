// The art generator (tools/artgen) on small recipes of its own: every layer shape paints inside its
// box and nowhere else, the kinds write the files they promise, and a bad recipe stops with a reason.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "engine/media/ImageCodec.h"
#include "tests/resources/ToolRun.h"
#include "tests/support/TestSupport.h"

namespace {

// The fixture gives each test its own temporary folder, which holds the recipe, the "out" folder
// of pictures and the stamp file. A test calls run() first and then reads the results back with
// image() or from the stamp.
class Artgen : public ::testing::Test {
protected:
    // Overwrites recipe.json and passes the tool three paths: recipe, output folder, stamp. The
    // paths join a shell word list unquoted, so the folder's path must hold no spaces. Runs within
    // one test share the same output folder.
    testsupport::CommandRun run(const std::string& recipe) {
        testsupport::writeFile(dir_ / "recipe.json", recipe);
        return resourcetest::runBuiltTool("artgen", (dir_ / "recipe.json").string() + " " + (dir_ / "out").string() +
                                                        " " + (dir_ / "stamp.txt").string());
    }
    // Decodes a picture the tool wrote; an empty result is how a test sees that a name was not
    // written.
    std::optional<engine::Bitmap> image(const std::string& name) {
        return engine::decodeImageFile((dir_ / "out" / name).string());
    }

    testsupport::TempDir dir_;
};

TEST_F(Artgen, EveryShapePaintsInsideItsBoxOnly) {
    struct Case {
        const char* shape;
        const char* extra;  // the shape's own fields
    };
    // Points are picture coordinates, not offsets into the box: the polygon's [28, 14] would land
    // at x = 38 if it were relative to 10. The text row adds a transparent "fill" after the red
    // one that the loop writes for each shape.
    const Case cases[] = {
        {"rect", ""},
        {"round", R"(, "radius": 5)"},
        {"circle", ""},
        {"ring", R"(, "borderWidth": 3)"},
        {"ellipse", ""},
        {"arrow", R"(, "direction": "left")"},
        {"star", ""},
        {"polygon", R"(, "points": [[12, 12], [28, 14], [20, 28]])"},
        {"line", R"(, "points": [[13, 20], [27, 20]], "borderWidth": 4)"},
        {"rect", R"(, "fill": "#00000000", "text": "中", "textColor": "#ff0000", "fontSize": 18, "bold": true)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.shape) + c.extra);
        // The box is x, y, width, height, so it covers pixels 10 to 29 both ways. The extra fields
        // start with their own comma and go in just before the closing brace.
        std::string layer = std::string(R"({"shape": ")") + c.shape + R"(", "box": [10, 10, 20, 20], "fill": "#ff0000")" + c.extra + "}";
        auto result = run(R"({"images": [{"name": "shape.png", "size": [40, 40], "layers": [)" + layer + "]}]}");
        ASSERT_EQ(result.exitCode, 0) << resourcetest::outputOf(result);
        auto picture = image("shape.png");
        ASSERT_TRUE(picture);
        int inside = 0, outside = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                uint8_t alpha = engine::alphaOf(picture->at(x, y));
                // One pixel of margin around 10..29 gives 9..30, hence the exclusive bound 31.
                bool inBox = x >= 9 && x < 31 && y >= 9 && y < 31;  // a pixel of anti-aliasing around the box
                if (alpha && inBox) ++inside;
                if (alpha && !inBox) ++outside;
            }
        }
        // The bound is low so that thin shapes pass as well: the line, 14 long and 4 wide, covers
        // roughly 56 pixels, against 400 for the full box.
        EXPECT_GT(inside, 20);
        EXPECT_EQ(outside, 0);
    }
}

TEST_F(Artgen, KindsWriteEveryImageTheyNameAndTurnOnRequest) {
    // Each entry but the strip names a family of files through its pattern. The strip is one
    // picture in a subfolder, so the tool has to create "sub" as well.
    auto result = run(R"({"images": [
        {"name": "face_%x.png", "kind": "tileFace", "size": [30, 40], "rotate": 90},
        {"name": "back_%d.png", "kind": "tileBack", "size": [20, 30], "front": [2, 2, 16, 24]},
        {"name": "die_%d.png", "kind": "dice", "size": [16, 16]},
        {"name": "wait_%d.png", "kind": "spinner", "size": [16, 16], "frames": 4},
        {"name": "sub/digits.png", "kind": "digitStrip", "cell": [10, 12], "glyphs": "0123+"}
    ]})");
    ASSERT_EQ(result.exitCode, 0) << resourcetest::outputOf(result);
    auto face = image("face_25.png");
    ASSERT_TRUE(face);
    EXPECT_EQ(face->width(), 40);  // turned a quarter
    EXPECT_EQ(face->height(), 30);
    // Samples from the families: tile values are written in hex, so face_19 is value 0x19 and
    // face_37 is 0x37. Four spinner frames end at wait_4, which shows that numbering starts at 1.
    for (const char* name : {"face_1.png", "face_19.png", "face_37.png", "back_1.png", "back_3.png", "die_6.png",
                             "wait_4.png", "sub/digits.png"}) {
        EXPECT_TRUE(image(name)) << name;
    }
    EXPECT_FALSE(image("face_a.png"));  // 10 is no tile
    // Five glyphs in cells 10 wide make a strip of 50.
    EXPECT_EQ(image("sub/digits.png")->width(), 50);
    // The stamp lists written files with a line break after each name, so the search includes the
    // break and a longer name cannot match.
    std::string stamp = testsupport::readFile(dir_ / "stamp.txt");
    EXPECT_NE(stamp.find("face_37.png\n"), std::string::npos);
    EXPECT_NE(stamp.find("wait_4.png\n"), std::string::npos);
}

TEST_F(Artgen, ABadRecipeStopsWithItsReason) {
    // Each recipe breaks one rule and is paired with a fragment of the expected message. Ten
    // glyphs 1000 wide would need a strip of 10000 pixels, and 0 frames lies just below the
    // permitted 1..64.
    const std::pair<const char*, const char*> cases[] = {
        {"not json", "is not a JSON object"},
        {R"({"pictures": []})", "has no \"images\" array"},
        {R"({"images": [{"size": [4, 4]}]})", "has no name"},
        {R"({"images": [{"name": "a.png"}]})", "a.png: missing or bad \"size\""},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "kind": "hologram"}]})", "unknown kind hologram"},
        {R"({"images": [{"name": "w_%d.png", "kind": "spinner", "size": [4, 4], "frames": 0}]})", "\"frames\" must be 1..64"},
        {R"({"images": [{"name": "d.png", "kind": "digitStrip", "cell": [1000, 8], "glyphs": "0123456789"}]})", "a strip that fits"},
    };
    for (const auto& [recipe, reason] : cases) {
        auto result = run(recipe);
        EXPECT_EQ(result.exitCode, 1) << recipe;
        // The reason is searched for as a substring, since the tool may print more around it;
        // standard error is part of the collected output.
        EXPECT_NE(resourcetest::outputOf(result).find(reason), std::string::npos) << recipe << "\n" << resourcetest::outputOf(result);
    }
}

}  // namespace
