// The name check of the build (tools/namecheck) on a small tree of its own: it passes when every
// name in use is packaged, and fails naming the file, the line and the missing frame or sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/resources/ToolRun.h"
#include "tests/support/TestSupport.h"

namespace {

// Sprite frames for the tile faces of one sheet, leaving out the values in `without`.
std::string tileSheet(const std::vector<int>& without) {
    std::string frames;
    int index = 0;
    // Three suits of nine ranks and a last one of seven make 9 * 3 + 7 = 34 faces.
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = 1; rank <= (suit == 3 ? 7 : 9); ++rank) {
            // The suit goes in the high four bits and the rank in the low four: suit 2, rank 5
            // gives 0x25, and suit 0, rank 1 prints as plain "1" because %x adds no leading zero.
            int value = suit << 4 | rank;
            if (std::find(without.begin(), without.end(), value) != without.end()) continue;
            char name[64];
            std::snprintf(name, sizeof name, "south_hand_tile_%x.png", value);
            // index counts only the frames written, so no comma comes first even when the lowest
            // values are left out.
            frames += std::string(index++ ? ", " : "") + "\"" + name + "\": {\"rect\": [0, 0, 4, 4]}";
        }
    }
    // The only tile back in the sheet is style 1, which the range test relies on. Its leading
    // comma needs at least one face before it.
    frames += ", \"under_handcard_1.png\": {\"rect\": [0, 0, 4, 4]}";
    return R"({"format": "tavuan-sheet", "version": 1, "texture": "qeMahjong.png", "size": [8, 8], "frames": {)" + frames + "}}";
}

// The order of these lines matters, because the tests expect reports by line: the tile pattern on
// 4, the sheet on 5, the picture on 6, the layout on 7. The digit separator, the quoted quote
// character, the comment and the raw string are there to mislead a naive search for string
// literals.
const char* const kCode =
    "// Lays out tiles; \"ghost.png\" in a comment is no use.\n"
    "void show() {\n"
    "    int big = 1'000; char quote = '\"';\n"
    "    frame(\"south_hand_tile_%x.png\", value);\n"
    "    sheet(\"game/qeMahjong.plist\");\n"
    "    file(\"background/desk.jpg\");\n"
    "    layout(\"QELA_Node_Pao.csb\");\n"
    "    back(\"under_handcard_%d.png\", style);\n"
    "    suffix(\".png\");\n"
    "    text(R\"(not \"raw.png\" either)\");\n"
    "}\n";

// Ends with a line break so that tests can append a "range" or "except" line of their own.
const char* const kSettings =
    "code src\n"
    "documents layouts\n"
    "sounds tables/Voice_c.csv SoundEffect/s_putong/s_man_1\n";

// The fixture builds a tiny source tree and a packaged tree under "res" that agree with each
// other. A test then spoils one thing, calls run() and reads the report.
class NameCheck : public ::testing::Test {
protected:
    // Writes the full matching set of files. It may be called again within a test to put removed
    // files back.
    void SetUp() override {
        write("src/Tiles.cpp", kCode);
        write("layouts/QELA_Node_Pao.json", R"({"sheets": ["qeMahjong.plist"], "root": {"image": {"frame": "under_handcard_1.png"}}})");
        write("tables/Voice_c.csv", "# spoken\nkey,nReserved,szFileName,szFileExt,#speak\n5,0,peng,.ogg,碰\n0,0,gang,.ogg,杠\n");
        write("settings.txt", kSettings);
        write("res/game/qeMahjong.json", tileSheet({}));
        write("res/background/desk.jpg", "jpeg");
        // The first "res" is the packaged root handed to the tool; the second is a folder inside
        // it.
        write("res/res/ui/QELA_Node_Pao.json", "{}");
        write("res/SoundEffect/s_putong/s_man_1/peng.ogg", "ogg");
        write("res/SoundEffect/s_putong/s_man_1/gang.ogg", "ogg");
    }

    // Replaces the whole file when it exists, which is how tests swap in another sheet or other
    // settings.
    void write(const std::string& path, const std::string& text) { testsupport::writeFile(dir_ / path, text); }

    // Passes the source tree, the packaged tree and the settings file. The tests expect exit code
    // 0 for a pass, 1 for missing names and 2 for settings that cannot be read.
    testsupport::CommandRun run() {
        return resourcetest::runBuiltTool("namecheck", dir_.str() + " " + (dir_ / "res").string() + " " +
                                                           (dir_ / "settings.txt").string());
    }


    testsupport::TempDir dir_;
};

TEST_F(NameCheck, PassesSilentlyWhenEveryNameInUseIsPackaged) {
    auto result = run();
    EXPECT_EQ(result.exitCode, 0) << resourcetest::outputOf(result);
    EXPECT_TRUE(result.lines.empty()) << resourcetest::outputOf(result);
}

TEST_F(NameCheck, AMissingFrameOfAPatternIsNamedWithItsLineAndWhereToDrawIt) {
    // Leaves out two faces from different suits, so the report has to list both of them in one
    // entry.
    write("res/game/qeMahjong.json", tileSheet({0x25, 0x37}));
    auto result = run();
    std::string report = resourcetest::outputOf(result);
    EXPECT_EQ(result.exitCode, 1) << report;
    // The settings hold no range for this pattern, yet the exact missing values are named: a %x
    // tile pattern is checked against the tile values themselves.
    EXPECT_NE(report.find("src/Tiles.cpp:4: \"south_hand_tile_%x.png\" missing: south_hand_tile_25.png, south_hand_tile_37.png"),
              std::string::npos) << report;
    EXPECT_NE(report.find("resources/art/recipes/"), std::string::npos) << report;
    // Names inside a comment or a raw string literal must not count as uses, although neither is
    // packaged.
    EXPECT_EQ(report.find("ghost.png"), std::string::npos) << report;
    EXPECT_EQ(report.find("raw.png"), std::string::npos) << report;
}

TEST_F(NameCheck, AMissingSoundIsNamedWithItsTableRowAndWhereSoundsAreMade) {
    // Removes only the file; the table row that names it stays.
    std::filesystem::remove(dir_ / "res/SoundEffect/s_putong/s_man_1/gang.ogg");
    auto result = run();
    std::string report = resourcetest::outputOf(result);
    EXPECT_EQ(result.exitCode, 1) << report;
    EXPECT_NE(report.find("tables/Voice_c.csv:4: \"SoundEffect/s_putong/s_man_1/gang.ogg\""), std::string::npos) << report;
    EXPECT_NE(report.find("resources/sound/"), std::string::npos) << report;
    // The neighbouring row's sound is still packaged, so it must not appear in the report.
    EXPECT_EQ(report.find("peng.ogg"), std::string::npos) << report;
}

TEST_F(NameCheck, EachKindOfNameResolvesLikeTheEngineDoes) {
    struct Case {
        const char* what;
        const char* removed;   // packaged file taken away
        const char* reported;  // the use the report must name
    };
    const Case cases[] = {
        {"a sheet asked for as .plist is its .json descriptor", "res/game/qeMahjong.json", "src/Tiles.cpp:5: \"game/qeMahjong.plist\""},
        {"a loose picture is a file along the search paths", "res/background/desk.jpg", "src/Tiles.cpp:6: \"background/desk.jpg\""},
        {"a .csb layout is ui/<name>.json", "res/res/ui/QELA_Node_Pao.json", "src/Tiles.cpp:7: \"QELA_Node_Pao.csb\""},
    };
    for (const Case& c : cases) {
        // Restores the file the previous case removed; without this a later case would also fail
        // for the earlier file.
        SetUp();
        std::filesystem::remove(dir_ / c.removed);
        auto result = run();
        std::string report = resourcetest::outputOf(result);
        EXPECT_EQ(result.exitCode, 1) << c.what << "\n" << report;
        EXPECT_NE(report.find(c.reported), std::string::npos) << c.what << "\n" << report;
    }
}

TEST_F(NameCheck, APatternWithoutARangeNeedsOneMatchAndARangeChecksEveryValue) {
    // under_handcard_1.png alone satisfies the bare %d pattern ...
    EXPECT_EQ(run().exitCode, 0);
    // ... but not a range of three styles.
    write("settings.txt", std::string(kSettings) + "range under_handcard_%d.png 1-3\n");
    auto result = run();
    EXPECT_EQ(result.exitCode, 1) << resourcetest::outputOf(result);
    EXPECT_NE(resourcetest::outputOf(result).find("missing: under_handcard_2.png, under_handcard_3.png"), std::string::npos) << resourcetest::outputOf(result);
}

TEST_F(NameCheck, DeliberateExceptionsPassByCommentOrSettingsLine) {
    // Neither picture is packaged. The trailing "namecheck:" comment excuses the name on its own
    // line only, so the second line is still reported.
    write("src/Extra.cpp",
          "void a() { picture(\"made_at_run_time.png\"); }  // namecheck: written by the screen capture\n"
          "void b() { picture(\"from_the_server.png\"); }\n");
    auto result = run();
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(resourcetest::outputOf(result).find("made_at_run_time.png"), std::string::npos) << resourcetest::outputOf(result);
    EXPECT_NE(resourcetest::outputOf(result).find("src/Extra.cpp:2: \"from_the_server.png\""), std::string::npos) << resourcetest::outputOf(result);

    // An "except" line takes the name and then a reason in free text; with both names excused the
    // check passes.
    write("settings.txt", std::string(kSettings) + "except from_the_server.png head pictures come over HTTP\n");
    result = run();
    EXPECT_EQ(result.exitCode, 0) << resourcetest::outputOf(result);
}

TEST_F(NameCheck, BadSettingsStopTheCheckWithTheLineAtFault) {
    // "three" is no number range, and it stands on the second line, which the message must name.
    // Exit code 2 keeps unusable settings apart from a name that is missing.
    write("settings.txt", "code src\nrange under_handcard_%d.png three\n");
    auto result = run();
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(resourcetest::outputOf(result).find("settings.txt:2: range values"), std::string::npos) << resourcetest::outputOf(result);
}

}  // namespace
