// Four runners vote on dismissing their room on tavuan-server: the owner asks, one guest refuses
// (everyone's dialog shows it and closes itself), the owner asks again and all agree: the match
// ends as dismissed, every runner goes through the round and match results back to the lobby.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/integration/TableRoomRunners.h"
#include "tests/support/ServerDatabase.h"

namespace integrationtest {
namespace {

using testsupport::RunnerOutcome;

const std::string kSeated = "wait BtnSure 30\nsleep 0.5\ntap BtnSure\nsleep 1\n";
const std::string kAskForAVote = "tap menuButton\nsleep 0.5\ntap leaveButton\nwait comformButton\nsleep 0.5\ntap comformButton\n";
// From the agreed vote through both results to the lobby.
const std::string kToTheLobby =
    "wait BtnTotalScore 30\nsleep 0.5\ntap BtnTotalScore\nwait BtnBack 20\nshot match\nsleep 0.5\ntap BtnBack\n"
    "wait kLobbyLayerName 30\nquit\n";

TEST(TableDismissVote, ARefusalKeepsTheRoomAndAVoteAllAgreeToEndsTheMatchWithItsResult) {
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1", "--vote-seconds", "120"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    RoomRunners room(server, harness);
    std::string why;
    ASSERT_TRUE(room.createRoom(why)) << why;

    const std::string owner = kSeated + kAskForAVote +
                              "wait GameDismissLayer 20\n"
                              "wait autoCloseLabel 60\nshot refused\n"
                              "gone GameDismissLayer 20\nsleep 0.5\n" +
                              kAskForAVote + kToTheLobby;
    const std::string refuser = kSeated +
                                "wait agreeButton 60\nshot vote\nsleep 0.5\ntap jujueButton\n"
                                "gone GameDismissLayer 20\n"
                                "wait agreeButton 60\nsleep 0.5\ntap agreeButton\n" +
                                kToTheLobby;
    const std::string agreeing = kSeated +
                                 "wait GameDismissLayer 60\ngone GameDismissLayer 30\n"
                                 "wait agreeButton 60\nsleep 0.5\ntap agreeButton\n" +
                                 kToTheLobby;
    std::vector<RunnerOutcome> outcomes = room.play(owner, {refuser, agreeing, agreeing});
    ASSERT_EQ(outcomes.size(), 4u);
    for (const RunnerOutcome& outcome : outcomes) {
        EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
        // Every seat saw the refusal (a status 2 while the vote was still shown) and the agreed end.
        bool refusalSeen = false;
        for (const std::string& entry : outcome.logEntries("table: dismiss vote open, 0 s left, votes 3 ")) {
            refusalSeen = refusalSeen || entry.find('2') != std::string::npos;
        }
        EXPECT_TRUE(refusalSeen) << outcome.describe();
        EXPECT_TRUE(outcome.logHas("table: dismiss vote over")) << outcome.describe();
    }
    EXPECT_EQ(outcomes[0].logCount("table: asking for a dismiss vote"), 2u);
    auto rows = testsupport::serverRows(server.dataDir(), "SELECT dismissed, played_count FROM matches ORDER BY match_id DESC LIMIT 1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "1") << "dismissed by the vote";
    EXPECT_EQ(rows[0][1], "0") << "the interrupted round is not counted";
}

}  // namespace
}  // namespace integrationtest
