// Seats of a free table on tavuan-server: a guest leaves the owner's room before its first round
// (the menu's leave, no question) and comes back by the room number; the owner's table shows the
// seat emptying and filling again, the guest is back at the same room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/ServerDatabase.h"

namespace integrationtest {
namespace {

using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

// Two runs with the same code and the same data folder act as one player coming back, which is how
// the owner returns to its room below.
RunnerRun runner(const testsupport::LocalServerStack& server, const std::string& script, const std::string& code,
                 const std::filesystem::path& data) {
    RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = script;
    run.dataDir = data;
    run.speed = 10;
    run.arguments = {"--wechat-code", code};
    run.timeoutMs = 90000;
    return run;
}

// The owner runs twice: first alone to make the room, then beside the guest to watch one seat
// fill, empty and fill again. The two scripts share no signal; they keep step through waits on
// what the table shows and through the guest's pauses.
TEST(TableSeats, AGuestLeavesAFreeTableAndComesBackToTheSameRoom) {
    // The seat must stay empty once the guest has left, so no server robot may take it.
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    testsupport::TempDir folders;
    // This run ends before the guest's script is built, because that script contains the room
    // number read from the database.
    RunnerOutcome made = harness.run(runner(server,
                                            testsupport::kFirstSignInScript +
                                                "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\nwait roomNumberLabel 20\nquit\n",
                                            "owner", folders / "owner"));
    ASSERT_EQ(made.exitCode, 0) << made.describe();
    auto rows = testsupport::serverRows(server.dataDir(), "SELECT room_number FROM rooms ORDER BY rowid DESC LIMIT 1");
    ASSERT_EQ(rows.size(), 1u);
    const std::string room = rows[0][0];
    // Starts in the lobby and ends in the room, so the guest's script can use it twice. The number
    // is kept as text as well, for the label check after the second join.
    const std::string join = "tap BtnJoinRoom\nwait BtnNum_1\nsleep 0.5\n" + testsupport::keypadTaps(static_cast<uint32_t>(std::stoul(room))) +
                             "wait roomNumberLabel 30\n";

    // The guest sits at chair 1, the owner's left-hand seat (view seat 2).
    const std::string owner = "wait weChatLoginButton 15\n" + testsupport::kLaterSignInScript +
                              "wait roomNumberLabel 30\n"
                              "wait UserFaceInfo2 60\ndump seated.json\n"
                              "gone UserFaceInfo2 60\ndump left.json\n"
                              "wait UserFaceInfo2 60\ndump back.json\nsleep 1\nquit\n";
    // The pause after joining leaves the owner time to see the seat taken, and the one in the
    // lobby time to see it empty, before the guest moves on.
    const std::string guest = testsupport::kFirstSignInScript + join +
                              "sleep 1\ntap menuButton\nsleep 0.5\ntap leaveButton\n"
                              "wait kLobbyLayerName 30\nsleep 1\n" + join +
                              "expect roomNumberLabel " + room + "\nsleep 1\nquit\n";
    // Outcomes are read in the order of the runs: 0 is the owner, 1 the guest.
    std::vector<RunnerOutcome> outcomes =
        harness.runTogether({runner(server, owner, "owner", folders / "owner"), runner(server, guest, "guest", folders / "guest")});
    ASSERT_EQ(outcomes.size(), 2u);
    for (const RunnerOutcome& outcome : outcomes) EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
    EXPECT_TRUE(outcomes[1].logEntries("prompt: ").empty()) << "a guest leaves without a question";
    // One entry into the table scene for each of the two joins.
    EXPECT_EQ(outcomes[1].logCount("scene: NetworkProcessCenter"), 2u);
    // The owner still waits at its free table, owner buttons and all.
    const std::string left = outcomes[0].readFile("left.json");
    // The search includes the JSON quotes, so a longer name that merely contains this one does not
    // match.
    EXPECT_NE(left.find("\"yaoqingButton\""), std::string::npos);
    EXPECT_EQ(left.find("\"UserFaceInfo2\""), std::string::npos);
    EXPECT_NE(outcomes[0].readFile("back.json").find("\"UserFaceInfo2\""), std::string::npos);
}

// One run is enough here, as nobody has to come back: the owner makes the room, taps the dissolve
// button, confirms the question and lands in the lobby.
TEST(TableSeats, TheOwnerDissolvesTheRoomBeforeItsFirstRoundAndIsBackWithoutANotice) {
    testsupport::LocalServerStack server({"--robot-wait-ms", "-1"});
    ASSERT_TRUE(server.ok()) << server.problem();
    testsupport::RunnerHarness harness;
    // The last pause in the lobby gives a late notice time to appear, so that the check of the
    // prompts would catch it.
    RunnerOutcome outcome = harness.run(runner(server,
                                               testsupport::kFirstSignInScript +
                                                   "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n"
                                                   "wait jiesuanButton 20\nsleep 0.5\ntap jiesuanButton\n"
                                                   "wait comformButton 10\nsleep 0.5\ntap comformButton\n"
                                                   "wait kLobbyLayerName 20\nsleep 1\nquit\n",
                                               "owner", {}));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();
    // Only the question was shown, not the room's closing notice.
    EXPECT_EQ(outcome.logEntries("prompt: "), std::vector<std::string>{"牌局开始前房主解散房间，不扣除房卡"});
    // The lobby alone shows only the client's side; the stored row tells whether the server closed
    // the room too. Values come back as text, hence the comparison with strings.
    auto rooms = testsupport::serverRows(server.dataDir(), "SELECT state, cards_charged FROM rooms ORDER BY rowid DESC LIMIT 1");
    ASSERT_EQ(rooms.size(), 1u);
    EXPECT_EQ(rooms[0][0], "2") << "the room is closed";
    EXPECT_EQ(rooms[0][1], "0") << "no room card is charged";
}

}  // namespace
}  // namespace integrationtest
