// The gallery: every screen of the table walked by the built runner against tavuan-server, each
// picture present, not blank and not the screen before it again; and the judge and the page that
// decide and show that.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/media/ImageCodec.h"
#include "tests/gallery/GalleryIndex.h"
#include "tests/gallery/GalleryMaker.h"
#include "tests/gallery/ShotJudge.h"
#include "tests/support/TestSupport.h"

namespace gallerytest {
namespace {

using gallery::ShotState;

constexpr int kWidth = 64;
constexpr int kHeight = 36;  // 2304 pixels: 0.2% is between 4 and 5 of them

// A picture with many colours; `changed` pixels from the top left corner painted over.
engine::Bitmap busyPicture(int changed = 0) {
    engine::Bitmap bitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // x, y and x ^ y go into separate bytes, at most 252, 245 and 63, so no two of the 2304
        // pixels share a colour and the picture is far from blank.
        for (int x = 0; x < kWidth; ++x) bitmap.set(x, y, 0xff000000u | static_cast<uint32_t>(x * 4 << 16 | y * 7 << 8 | (x ^ y)));
    }
    // Paints row by row, so 64 pixels are the whole top row. The x byte of the pattern stops at
    // 252, so the pattern holds no white and each painted pixel counts as a difference.
    for (int i = 0; i < changed; ++i) bitmap.set(i % kWidth, i / kWidth, 0xffffffffu);
    return bitmap;
}

// One colour but for `others` pixels.
engine::Bitmap plainPicture(int others) {
    engine::Bitmap bitmap(kWidth, kHeight, 0xff204020u);
    // The other pixels differ from one another and from the ground colour, so the ground covers
    // exactly (2304 - others) / 2304 of the picture.
    for (int i = 0; i < others; ++i) bitmap.set(i % kWidth, i / kWidth, 0xff000000u | static_cast<uint32_t>(i));
    return bitmap;
}

// One call of the judge. The kind decides what lies on disk when the call is made; the bitmap
// matters for Picture alone.
struct Step {
    const char* name;
    enum Kind { Picture, NoFile, Garbage } kind;
    engine::Bitmap bitmap;
    ShotState expected;
};

// The steps form one sequence, not separate cases: the judge remembers the last decoded picture,
// so moving or dropping a step can change the verdict expected of the next.
TEST(ShotJudge, TellsMissingUnreadableBlankAndUnchangedPicturesFromShownOnes) {
    // 2304 * 0.02 is 46.08, cut to 46. With 46 other pixels the ground covers 2258 of 2304, or
    // 98.003%, just enough for Blank; with 50 more it covers 2208, or 95.8%, and the picture is
    // Shown.
    const int nearlyAll = static_cast<int>(kWidth * kHeight * (1.0 - gallery::ShotJudge::kBlankShare));
    // Four pixels are 0.17%, under the 0.2% limit. That picture still becomes the one to compare
    // with, so the 64-pixel step differs from it by 60 pixels, or 2.6%. The turned picture is 36
    // by 64, and another size counts as wholly different.
    const std::vector<Step> steps = {
        {"first", Step::Picture, busyPicture(), ShotState::Shown},
        {"same again", Step::Picture, busyPicture(), ShotState::Unchanged},
        {"four pixels changed", Step::Picture, busyPicture(4), ShotState::Unchanged},
        {"a corner changed", Step::Picture, busyPicture(64), ShotState::Shown},
        {"never taken", Step::NoFile, {}, ShotState::Missing},
        // compared with the last picture that decoded, not with the missing one
        {"the corner again", Step::Picture, busyPicture(64), ShotState::Unchanged},
        {"not an image", Step::Garbage, {}, ShotState::Unreadable},
        {"one colour", Step::Picture, plainPicture(0), ShotState::Blank},
        {"one colour nearly everywhere", Step::Picture, plainPicture(nearlyAll), ShotState::Blank},
        {"one colour on less", Step::Picture, plainPicture(nearlyAll + 50), ShotState::Shown},
        {"another size", Step::Picture, busyPicture().rotatedClockwise(), ShotState::Shown},
        {"back to the first", Step::Picture, busyPicture(), ShotState::Shown},
    };
    testsupport::TempDir folder;
    gallery::ShotJudge judge;
    int index = 0;
    for (const Step& step : steps) {
        // A new file name for each step, so that the NoFile step finds nothing left by an earlier
        // one.
        const std::filesystem::path picture = folder / ("step-" + std::to_string(++index) + ".png");
        if (step.kind == Step::Picture) {
            // Ends the test on failure, because the later steps would be compared with the wrong
            // picture.
            ASSERT_TRUE(engine::saveImage(step.bitmap, picture.string())) << step.name;
        }
        if (step.kind == Step::Garbage) testsupport::writeFile(picture, "not a picture at all");
        gallery::ShotVerdict verdict = judge.judge(picture, step.name);
        EXPECT_EQ(verdict.state, step.expected) << step.name << ": " << verdict.detail;
        // The detail is filled exactly when there is something to explain.
        EXPECT_EQ(verdict.detail.empty(), step.expected == ShotState::Shown) << step.name;
    }
}

TEST(GalleryIndex, ShowsEachPictureWithItsCaptionAndFlagsTheOnesThatAreNot) {
    // Results written by hand, so the page is tested without a runner or a server. The texts hold
    // &, angle brackets and quotes to show that they are escaped.
    std::vector<gallery::SessionResult> sessions = {
        {"lobby", "Lobby & dialogs",
         {{{"lobby", "The <lobby>", ""}, {ShotState::Shown, ""}},
          {{"settings", "Settings", ""}, {ShotState::Missing, "no picture was taken"}},
          {{"join", "Join", ""}, {ShotState::Unchanged, "only 0.01% of it differs from \"lobby\""}}},
         "runner exit 1"}};
    const std::string html = gallery::galleryIndexHtml(sessions);
    EXPECT_NE(html.find("<h2>Lobby &amp; dialogs</h2>"), std::string::npos);
    EXPECT_NE(html.find("<p class=\"problem\">runner exit 1</p>"), std::string::npos);
    EXPECT_NE(html.find("<img src=\"lobby.png\""), std::string::npos);
    EXPECT_NE(html.find("The &lt;lobby&gt; <code>lobby</code></figcaption>"), std::string::npos);
    EXPECT_EQ(html.find("settings.png"), std::string::npos) << "a missing picture is not linked";
    EXPECT_NE(html.find("missing: no picture was taken"), std::string::npos);
    // An unchanged picture does exist, so it is linked as well as flagged.
    EXPECT_NE(html.find("<img src=\"join.png\""), std::string::npos);
    EXPECT_NE(html.find("unchanged: only 0.01% of it differs from &quot;lobby&quot;"), std::string::npos);
}

// Where the pictures go: TAVUAN_GALLERY_DIR (scripts/gallery sets it), else the build tree.
std::filesystem::path galleryDir() {
    const char* dir = std::getenv("TAVUAN_GALLERY_DIR");
    // A variable that is set but empty counts as not set.
    return dir != nullptr && *dir != '\0' ? std::filesystem::path(dir) : std::filesystem::path(TAVUAN_BINARY_DIR) / "gallery";
}

// The speed handed to the gallery maker, 20 unless the environment names another. atof turns text
// that is no number into 0.0.
double gallerySpeed() {
    const char* speed = std::getenv("TAVUAN_GALLERY_SPEED");
    return speed != nullptr && *speed != '\0' ? std::atof(speed) : 20.0;
}

TEST(Gallery, EveryScreenIsShown) {
    const std::vector<gallery::GallerySession> sessions = gallery::gallerySessions();
    std::set<std::string> names;
    for (const auto& session : sessions) {
        // The page links a picture as the screen's name plus .png, so two screens of one name
        // would share a file.
        for (const auto& screen : session.screens) EXPECT_TRUE(names.insert(screen.name).second) << "two screens named " << screen.name;
    }
    gallery::GalleryOptions options;
    options.outDir = galleryDir();
    options.speed = gallerySpeed();
    std::vector<gallery::SessionResult> results = gallery::makeGallery(sessions, options);
    for (const gallery::SessionResult& session : results) {
        // Expectations do not stop the test, so one run reports the problems of all sessions and
        // screens, and the path below is printed even after failures.
        EXPECT_EQ(session.problem, "") << session.name;
        for (const gallery::ScreenResult& screen : session.screens) {
            EXPECT_EQ(screen.verdict.state, ShotState::Shown)
                << screen.screen.name << " (" << screen.screen.caption << "): " << gallery::shotStateName(screen.verdict.state)
                << ", " << screen.verdict.detail;
        }
    }
    std::printf("The gallery: %s\n", (options.outDir / "index.html").c_str());
}

}  // namespace
}  // namespace gallerytest
