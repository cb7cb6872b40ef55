// tavuan-layout-view as a person runs it: help, refused options, and the design area letter-boxed
// into an image of another shape.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/media/Bitmap.h"
#include "engine/media/ImageCodec.h"
#include "tests/support/TestSupport.h"

namespace {

// Runs the built viewer on a small design written to a temporary folder, then checks its messages
// or decodes the image it wrote. The fixture supplies the design file and the command line, and
// each test adds its own options. The design is one solid colour, so a single pixel tells whether
// it lies inside the design or in a bar.
std::string viewer() { return (std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-layout-view").string(); }

// A red panel over the whole design area, with a timeline of frames 0 to 4.
const char* const kRedDesign = R"({"format": "tavuan-layout", "designSize": [1280, 720], "duration": 4,
  "root": {"type": "Panel", "size": [1280, 720], "backgroundColor": [255, 0, 0], "backgroundOpacity": 255}})";

class LayoutView : public ::testing::Test {
protected:
    void SetUp() override { testsupport::writeFile(dir_ / "red.json", kRedDesign); }
    testsupport::CommandRun view(const std::string& options, const std::string& out = "out.png") {
        // The paths are quoted but the options are not, so the shell splits "--frame 4" into two
        // arguments. Error text is merged into the captured lines.
        return testsupport::runCommand(viewer() + " " + options + " '" + (dir_ / "red.json").string() + "' '" +
                                       (dir_ / out).string() + "' 2>&1");
    }
    testsupport::TempDir dir_;
};

bool startsWith(const std::vector<std::string>& lines, const std::string& text) {
    return !lines.empty() && lines.front().rfind(text, 0) == 0;
}

TEST_F(LayoutView, HelpIsNoError) {
    auto run = testsupport::runCommand(viewer() + " --help");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(startsWith(run.lines, "usage: tavuan-layout-view"));
}

TEST_F(LayoutView, BadOptionsAreRefusedWithTheirReason) {
    // The timeline ends at frame 4, so 5 is the first number past it. "0x10" asks for a width of
    // zero, and 9000 is refused as too wide.
    const std::pair<const char*, const char*> cases[] = {
        {"--frame x", "--frame takes a frame number from 0, not x"},
        {"--frame -1", "--frame takes a frame number from 0, not -1"},
        {"--frame 2.5", "--frame takes a frame number from 0, not 2.5"},
        {"--frame 5", "--frame 5 is past the timeline"},
        {"--size 640", "--size takes WIDTHxHEIGHT"},
        {"--size 0x10", "--size takes WIDTHxHEIGHT"},
        {"--size 9000x10", "--size takes WIDTHxHEIGHT"},
        {"--bogus", "unknown option --bogus"},
    };
    for (const auto& [options, message] : cases) {
        auto run = view(options);
        EXPECT_EQ(run.exitCode, 2) << options;
        ASSERT_FALSE(run.lines.empty()) << options;
        EXPECT_NE(run.lines.front().find(message), std::string::npos) << options << ": " << run.lines.front();
        // The cases share one folder, so an image written by a refused run would show up here.
        EXPECT_FALSE(std::filesystem::exists(dir_ / "out.png")) << options;
    }
    // The last frame itself is accepted, which shows that the limit is inclusive.
    EXPECT_EQ(view("--frame 4").exitCode, 0);
}

TEST_F(LayoutView, APortraitImageShowsTheWholeDesignBetweenBars) {
    ASSERT_EQ(view("--size 360x640").exitCode, 0);
    auto image = engine::decodeImageFile((dir_ / "out.png").string());
    // Ends the test on a failed decode, before the pointer is used.
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), 360);
    ASSERT_EQ(image->height(), 640);
    // 1280 x 720 scaled by 360 / 1280: 360 x 203 in the middle, black above and below.
    const uint32_t red = engine::premultiply({255, 0, 0, 255});
    const uint32_t black = engine::premultiply({0, 0, 0, 255});
    // The exact height is 720 * 360 / 1280 = 202.5, which leaves bars of (640 - 202.5) / 2 =
    // 218.75 rows. The design thus covers 218.75 to 421.25: rows 219 and 420 lie fully inside, 216
    // and 423 fully outside, and the partly covered rows 218 and 421 are not checked. Columns 0
    // and 359 show that it reaches both sides.
    for (int x : {0, 180, 359}) {
        EXPECT_EQ(image->at(x, 0), black);
        EXPECT_EQ(image->at(x, 216), black);
        EXPECT_EQ(image->at(x, 219), red);
        EXPECT_EQ(image->at(x, 320), red);
        EXPECT_EQ(image->at(x, 420), red);
        EXPECT_EQ(image->at(x, 423), black);
        EXPECT_EQ(image->at(x, 639), black);
    }
}

TEST_F(LayoutView, AnImageOfTheDesignShapeIsFilled) {
    ASSERT_EQ(view("--size 640x360").exitCode, 0);
    auto image = engine::decodeImageFile((dir_ / "out.png").string());
    ASSERT_TRUE(image);
    const uint32_t red = engine::premultiply({255, 0, 0, 255});
    // Both sides scale by one half (640 / 1280 and 360 / 720), so no bars remain and even the
    // corners are red.
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 359}, {639, 359}, {320, 180}}) EXPECT_EQ(image->at(x, y), red);
}

}  // namespace
