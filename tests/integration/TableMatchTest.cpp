// Whole matches at the table, played unattended by the runner's robot against tavuan-server:
// one runner with three server robots, and four runners at one table. Every round's scores and
// the match totals the clients show sum to zero and are what the server stored.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"

namespace integrationtest {
namespace {

using testsupport::LocalServerStack;
using testsupport::RunnerHarness;
using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

constexpr double kSpeed = 20;
constexpr int kMatchTimeoutMs = 150000;
// After the room is entered the robot plays; the match ends back in the lobby.
const std::string kPlayToTheEnd = "wait roomNumberLabel 20\nwait kLobbyLayerName 120\nquit\n";

struct RoundLine {
    int played = 0, rounds = 0;
    int scores[4] = {};
    int totals[4] = {};
};

// The table's log line of every round end ("table: round P/R ended, winner C, scores ..., totals ...").
std::vector<RoundLine> roundLines(const RunnerOutcome& outcome) {
    std::vector<RoundLine> lines;
    for (const std::string& entry : outcome.logEntries("table: round ")) {
        RoundLine line;
        int winner = 0;
        if (std::sscanf(entry.c_str(), "%d/%d ended, winner %d, scores %d %d %d %d, totals %d %d %d %d",
                        &line.played, &line.rounds, &winner, &line.scores[0], &line.scores[1], &line.scores[2],
                        &line.scores[3], &line.totals[0], &line.totals[1], &line.totals[2], &line.totals[3]) == 11) {
            lines.push_back(line);
        }
    }
    return lines;
}

RunnerRun robotRun(const LocalServerStack& server, const std::string& script, const std::string& code,
                   const std::filesystem::path& dataDir = {}) {
    RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = script;
    run.dataDir = dataDir;
    run.speed = kSpeed;
    run.arguments = {"--wechat-code", code, "--robot"};
    run.timeoutMs = kMatchTimeoutMs;
    return run;
}

// The stored totals of the last match, by chair.
std::vector<int> storedTotals(const LocalServerStack& server, int& playedCount) {
    auto match = testsupport::serverRows(server.dataDir(), "SELECT match_id, played_count FROM matches ORDER BY match_id DESC LIMIT 1");
    if (match.empty()) return {};
    playedCount = std::stoi(match[0][1]);
    std::vector<int> totals;
    for (const auto& row : testsupport::serverRows(
             server.dataDir(), "SELECT total_score FROM match_players WHERE match_id = ? ORDER BY chair", match[0][0])) {
        totals.push_back(std::stoi(row[0]));
    }
    return totals;
}

// Four rounds, each summing to zero, the totals adding up the rounds; returns the last totals.
std::vector<int> checkMatch(const RunnerOutcome& outcome) {
    std::vector<RoundLine> lines = roundLines(outcome);
    EXPECT_EQ(lines.size(), 4u) << outcome.describe();
    int running[4] = {};
    for (size_t r = 0; r < lines.size(); ++r) {
        const RoundLine& line = lines[r];
        EXPECT_EQ(line.played, static_cast<int>(r) + 1);
        EXPECT_EQ(line.rounds, 4);
        EXPECT_EQ(line.scores[0] + line.scores[1] + line.scores[2] + line.scores[3], 0) << "round " << r + 1;
        for (int chair = 0; chair < 4; ++chair) {
            running[chair] += line.scores[chair];
            EXPECT_EQ(line.totals[chair], running[chair]) << "round " << r + 1 << " chair " << chair;
        }
    }
    return std::vector<int>(running, running + 4);
}

TEST(TableMatch, OneRunnerAndThreeServerRobotsFinishAMatch) {
    LocalServerStack server({"--robot-wait-ms", "200"});
    ASSERT_TRUE(server.ok()) << server.problem();
    RunnerHarness harness;
    RunnerOutcome outcome = harness.run(robotRun(
        server, testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n" + kPlayToTheEnd,
        "robot-player"));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();
    std::vector<int> totals = checkMatch(outcome);
    int played = 0;
    EXPECT_EQ(storedTotals(server, played), totals);
    EXPECT_EQ(played, 4);
}

TEST(TableMatch, FourRobotRunnersAtOneTableFinishAMatch) {
    LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    RunnerHarness harness;
    testsupport::TempDir folders;
    // The owner makes the room and leaves the application; it comes back with the others.
    RunnerOutcome owner = harness.run(robotRun(
        server,
        testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\nwait roomNumberLabel 20\nquit\n",
        "owner", folders / "owner"));
    ASSERT_EQ(owner.exitCode, 0) << owner.describe();
    auto room = testsupport::serverRows(server.dataDir(), "SELECT room_number FROM rooms ORDER BY rowid DESC LIMIT 1");
    ASSERT_EQ(room.size(), 1u);
    const uint32_t number = static_cast<uint32_t>(std::stoul(room[0][0]));

    std::vector<RunnerRun> runs = {robotRun(server, "wait weChatLoginButton 15\n" + testsupport::kLaterSignInScript + kPlayToTheEnd,
                                            "owner", folders / "owner")};
    for (const char* guest : {"guest-1", "guest-2", "guest-3"}) {
        runs.push_back(robotRun(server,
                                testsupport::kFirstSignInScript + "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" +
                                    testsupport::keypadTaps(number) + kPlayToTheEnd,
                                guest));
    }
    std::vector<RunnerOutcome> outcomes = harness.runTogether(runs);
    ASSERT_EQ(outcomes.size(), 4u);
    std::vector<std::vector<int>> seen;
    for (const RunnerOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
        seen.push_back(checkMatch(outcome));
    }
    int played = 0;
    std::vector<int> stored = storedTotals(server, played);
    EXPECT_EQ(played, 4);
    for (const std::vector<int>& totals : seen) EXPECT_EQ(totals, stored);
}

}  // namespace
}  // namespace integrationtest
