// Hand cases as text lines, and the rules subcommand of tavuan-cli that reads them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "rules/HandCase.h"
#include "tests/rules/HandNotation.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace rules;

TEST(HandCaseLine, FieldsInAnyOrder) {
    HandCase c;
    std::string error;
    // Tile and meld values are hexadecimal without a prefix, and a meld is written kind/centre, so
    // 10/31 is a gang of 0x31. The double space after cur=09 checks that repeated separators are
    // accepted.
    ASSERT_TRUE(ParseHandCase("cur=09  melds=08/15,10/31 hand=01,01,35 city=1 quemen=1 dajiang=1 magic=37 noconcealed=1",
                              c, error))
        << error;
    EXPECT_EQ(c.cityType, 1);
    EXPECT_EQ(c.queMen, 1);
    EXPECT_EQ(c.daJiangMo, 1);
    EXPECT_EQ(c.magicCard, 0x37);
    EXPECT_TRUE(c.noConcealed);
    // The current tile 09 is not part of these counts; it is kept apart in currentCard.
    EXPECT_EQ(c.cardIndex, rulestest::countsOf("11a5z"));
    // A wrong size must stop the test here, as the next lines read element 1.
    ASSERT_EQ(c.weaveItems.size(), 2u);
    EXPECT_EQ(c.weaveItems[1].wKindOfWeave, ACT_GANG);
    EXPECT_EQ(c.weaveItems[1].cbCenterCard, 0x31);
    EXPECT_EQ(c.currentCard, 0x09);
}

TEST(HandCaseLine, DefaultsWhenOnlyTheHandIsGiven) {
    HandCase c;
    std::string error;
    // An empty hand is valid as long as the field is there; a line with no hand field at all is
    // refused in the next test. Zero stands for no magic tile and no current tile.
    ASSERT_TRUE(ParseHandCase("hand=", c, error)) << error;
    EXPECT_EQ(c.cityType, CITY_QELARO);
    EXPECT_EQ(c.magicCard, 0);
    EXPECT_EQ(c.currentCard, 0);
    EXPECT_TRUE(c.weaveItems.empty());
    EXPECT_EQ(CGameLogic::GetCardCount(c.cardIndex), 0);
}

TEST(HandCaseLine, MalformedLines) {
    // Each line breaks one rule. A tile needs exactly two digits, so both 1 and 001 fail; 0A has
    // the form but is no tile. Five copies of one tile, five melds, a repeated field, an unknown
    // field and a field without a value are refused too, and a tab does not count as a separator.
    const char* lines[] = {
        "",
        "city=1",
        "hand=01,02 hand=03",
        "hand=1",
        "hand=001",
        "hand=0A",
        "hand=01,,02",
        "hand=01,01,01,01,01",
        "hand=01 city=2",
        "hand=01 quemen=yes",
        "hand=01 magic=38",
        "hand=01 magic=5",
        "hand=01 cur=40",
        "hand=01 melds=08",
        "hand=01 melds=20/05",
        "hand=01 melds=08/00",
        "hand=01 melds=08/01,08/02,08/03,08/04,08/05",
        "hand=01 colour=red",
        "hand=01 city",
        "hand=01\t",
    };
    for (const char* line : lines) {
        HandCase c;
        std::string error;
        EXPECT_FALSE(ParseHandCase(line, c, error)) << line;
        // A refusal must also give its reason, the kind of text seen in the JSON error objects
        // below.
        EXPECT_FALSE(error.empty()) << line;
    }
}

TEST(HandCaseEvaluation, EveryAnalysisOnTheSameCounts) {
    HandCase c;
    std::string error;
    // With the drawn 05 the hand splits into 111, 234, 55, 678 and 999. The thirteen tiles without
    // it wait on all nine ranks of the suit, which is why ting2Tiles lists 1 to 9.
    ASSERT_TRUE(ParseHandCase("hand=01,01,01,02,03,04,05,06,07,08,09,09,09 cur=05", c, error));
    const HandCaseReport report = EvaluateHandCase(c);
    EXPECT_EQ(report.hu, ACT_CHI_HU);
    EXPECT_EQ(report.kind, HU_KIND_NORMAL);
    EXPECT_EQ(report.ting3, ACT_LISTEN);
    EXPECT_EQ(report.tingEx, 0);  // thirteen tiles less one cannot be ready
    EXPECT_EQ(report.ting2Tiles, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(report.gang, 0);

    // The four 0x01 would make a concealed kong, but noconcealed=1 rules it out and leaves only
    // the 0x15 that joins the peng.
    ASSERT_TRUE(ParseHandCase("hand=01,01,01,01,15 melds=08/15 noconcealed=1", c, error));
    const HandCaseReport ting = EvaluateHandCase(c);
    EXPECT_EQ(ting.gang, ACT_GANG);
    ASSERT_EQ(ting.gangCards.cbCardCount, 1);
    EXPECT_EQ(ting.gangCards.cbCardData[0], 0x15);
    EXPECT_EQ(ting.gangCards.cbGangType[0], GANG_TYPE_ADDED);
}

TEST(HandCaseEvaluation, MagicAndCityConfigureTheInstance) {
    HandCase c;
    std::string error;
    // Apart from the four magic tiles the hand is ten single tiles, so the win comes from holding
    // all four and not from melds.
    ASSERT_TRUE(ParseHandCase("magic=05 hand=05,05,05,05,11,19,21,29,31,32,33,34,01,09", c, error));
    EXPECT_EQ(EvaluateHandCase(c).kind, HU_KIND_FOUR_MAGIC);
    // The same seven pairs are evaluated under both cities. No tile occurs three times and no suit
    // has three ranks in a row, so melds cannot win instead: city 1 gives nothing, city 0 gives
    // seven pairs.
    ASSERT_TRUE(ParseHandCase("city=1 hand=01,01,02,02,11,11,12,12,21,21,22,22,31,31", c, error));
    EXPECT_EQ(EvaluateHandCase(c).hu, 0);
    ASSERT_TRUE(ParseHandCase("city=0 hand=01,01,02,02,11,11,12,12,21,21,22,22,31,31", c, error));
    EXPECT_EQ(EvaluateHandCase(c).kind, HU_KIND_SEVEN_PAIRS);
}

TEST(RulesCli, OneJsonObjectPerInputLine) {
    const std::filesystem::path cli = std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-cli";
    // A tree without the command-line tool skips the test rather than failing it.
    if (!std::filesystem::exists(cli)) GTEST_SKIP() << "tavuan-cli is not built in this tree";
    testsupport::TempDir dir;
    // The second line ends in \r\n and must parse like the others. The blank fourth line still
    // gets an error object, so output lines match input lines one for one.
    testsupport::writeFile(dir / "cases.txt",
                           "hand=01,02,03,11,12,13,21,22,23,31,31,31,35,35\n"
                           "hand=01,01,01,01,15 melds=08/15 noconcealed=1\r\n"
                           "hand=zz\n"
                           "\n");
    // A pipe opened for reading carries only the output, so the shell redirects the input from the
    // file. The quotes keep paths with spaces whole.
    const std::string command = "\"" + cli.string() + "\" rules < \"" + (dir / "cases.txt").string() + "\"";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string output;
    // The loop below runs until fread returns 0 and appends exactly n bytes, since the buffer has
    // no terminating null.
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // The exit status must be 0 although two of the four lines are errors.
    ASSERT_EQ(pclose(pipe), 0);
    EXPECT_EQ(output,
              "{\"hu\": 64, \"kind\": 1, \"ting3\": 0, \"tingex\": 32, \"tingexFlags\": [\"01\", \"02\", \"03\", "
              "\"11\", \"12\", \"13\", \"21\", \"22\", \"23\", \"31\", \"35\"], \"ting2Flags\": [], \"gang\": 0, "
              "\"gangCards\": []}\n"
              "{\"hu\": 0, \"kind\": 0, \"ting3\": 0, \"tingex\": 32, \"tingexFlags\": [\"01\", \"15\"], "
              "\"ting2Flags\": [], \"gang\": 16, \"gangCards\": [[\"15\", 2]]}\n"
              "{\"error\": \"hand: not a tile value\"}\n"
              "{\"error\": \"hand: missing\"}\n");
}

TEST(RulesCli, InputWithoutAnyGoodCaseFails) {
    const std::filesystem::path cli = std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-cli";
    if (!std::filesystem::exists(cli)) GTEST_SKIP() << "tavuan-cli is not built in this tree";
    testsupport::TempDir dir;
    // The run fails only when there are lines and none of them is a good case: one good line is
    // enough for exit code 0, and so is empty input.
    const std::pair<const char*, int> cases[] = {
        {"hand=zz\nnonsense\n", 1},
        {"nonsense\nhand=01,01\n", 0},
        {"", 0},
    };
    for (const auto& [input, exitCode] : cases) {
        testsupport::writeFile(dir / "cases.txt", input);
        auto run = testsupport::runCommand("\"" + cli.string() + "\" rules < \"" + (dir / "cases.txt").string() + "\"");
        EXPECT_EQ(run.exitCode, exitCode) << input;
    }
}

}  // namespace
