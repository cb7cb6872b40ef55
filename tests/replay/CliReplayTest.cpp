/*
 * Runs the command-line program's replay command as a separate process and checks its exit code
 * and the JSON it prints. Each case gives a web-service answer to runReplay, which writes it to a
 * temporary file, runs the command on it and parses the one line of output into a CliRun. A
 * readable record and a badly formatted one both exit with 0, the latter with a prompt, while an
 * answer without a record exits with 1 and an error member.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "tests/support/TestSupport.h"

namespace {

struct CliRun {
    int exitCode;
    rapidjson::Document json;
};

// The result goes out through a reference because the ASSERT macros need a void function and a
// rapidjson Document cannot be copied. After a failed assertion the caller still runs on, with
// json possibly null.
void runReplay(const std::string& answer, CliRun& run) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "answer.json", answer);
    const auto result = testsupport::runCommand(testsupport::cliPath().string() + " replay " + (dir / "answer.json").string());
    run.exitCode = result.exitCode;
    ASSERT_EQ(result.lines.size(), 1u);
    run.json.Parse(result.lines[0].c_str());
    ASSERT_FALSE(run.json.HasParseError()) << result.lines[0];
}

TEST(CliReplay, PrintsTheParsedReplay) {
    CliRun run;
    runReplay(R"({"Retcode":1,"Messagee":"","list":{"userList":[
        {"UserID":7,"UserName":"甲\"1","WinScore":-3,"ChairID":0,"isCurrent":0},
        {"UserID":8,"UserName":"乙","WinScore":3,"ChairID":1,"isCurrent":1}],
        "dataList":[{"GameNum":"99","RoomNum":123456,"PlayNum":2,
        "HandCard":"A:1:11:12,M:0:1:17:1F,P:2:1:3","OutCard":"1:O:12,2:H:12:1:3,0:F:1:2:3:-6"}]}})",
              run);
    EXPECT_EQ(run.exitCode, 0);
    const auto& j = run.json;
    ASSERT_TRUE(j.IsObject());
    ASSERT_EQ(j["users"].Size(), 2u);
    EXPECT_STREQ(j["users"][0]["userName"].GetString(), "甲\"1");
    EXPECT_EQ(j["users"][1]["userId"].GetInt(), 8);
    EXPECT_EQ(j["users"][1]["isCurrent"].GetInt(), 1);
    EXPECT_EQ(j["gameNum"].GetInt(), 99);
    EXPECT_EQ(j["roomNum"].GetInt(), 123456);
    EXPECT_EQ(j["playNum"].GetInt(), 2);
    // User 8 has isCurrent set and sits at chair 1, which becomes the viewing chair.
    EXPECT_EQ(j["viewChair"].GetInt(), 1);
    EXPECT_EQ(j["banker"].GetInt(), 1);
    EXPECT_EQ(j["playerCount"].GetInt(), 2);
    EXPECT_EQ(j["gameKind"].GetInt(), 0);
    EXPECT_EQ(j["gameType"].GetInt(), 1);
    // "M:0:1:17:1F" gives kind 0, type 1, magic card 0x17 and rule flags 0x1F: the card and the
    // flags are hexadecimal.
    EXPECT_EQ(j["magicCard"].GetInt(), 0x17);
    EXPECT_EQ(j["ruleFlags"].GetInt(), 0x1F);
    // Hands and pao have four places even for two players; chairs without an entry get an empty
    // hand and a null pao.
    ASSERT_EQ(j["hands"].Size(), 4u);
    EXPECT_EQ(j["hands"][0].Size(), 0u);
    ASSERT_EQ(j["hands"][1].Size(), 2u);
    EXPECT_EQ(j["hands"][1][1].GetInt(), 0x12);
    ASSERT_EQ(j["pao"].Size(), 4u);
    EXPECT_TRUE(j["pao"][0].IsNull());
    EXPECT_EQ(j["pao"][2][0].GetInt(), 1);
    EXPECT_EQ(j["pao"][2][1].GetInt(), 3);
    // OutCard has three entries but two steps, because the F entry carries the final scores 1, 2,
    // 3 and -6.
    ASSERT_EQ(j["steps"].Size(), 2u);
    EXPECT_EQ(j["steps"][1]["chair"].GetInt(), 2);
    EXPECT_EQ(j["steps"][1]["kind"].GetInt(), 6);
    EXPECT_EQ(j["steps"][1]["cards"].Size(), 3u);
    EXPECT_EQ(j["finalScores"][3].GetInt(), -6);
    EXPECT_EQ(j["prompts"].Size(), 0u);
}

TEST(CliReplay, ReportsTheFormatPrompt) {
    CliRun run;
    runReplay(R"({"Retcode":1,"list":{"userList":[{"ChairID":0}],"dataList":[{"HandCard":"A:0:1","OutCard":""}]}})", run);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.json["prompts"].Size(), 1u);
    EXPECT_STREQ(run.json["prompts"][0].GetString(), "回放数据格式错误");
    EXPECT_EQ(run.json["steps"].Size(), 0u);
}

TEST(CliReplay, NoRecordIsAnError) {
    const char* const answers[] = {
        R"({"Retcode":0,"Messagee":"gone"})",
        R"({"Retcode":1,"list":{"userList":[],"dataList":[{}]}})",
        R"({"Retcode":1,"list":{"userList":[{}]}})",
        "[",
    };
    // A refusal, an empty user list, an absent dataList and broken JSON all have to end in the
    // same way.
    for (const char* answer : answers) {
        CliRun run;
        runReplay(answer, run);
        EXPECT_EQ(run.exitCode, 1) << answer;
        ASSERT_TRUE(run.json.IsObject()) << answer;
        EXPECT_TRUE(run.json.HasMember("error")) << answer;
    }
}

}  // namespace
