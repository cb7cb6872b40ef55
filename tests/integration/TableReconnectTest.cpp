// A runner at a table of tavuan-server losing its connection: the server closes it mid-round and
// the runner comes back to the same hand, melds, river and turn; the server vanishes and the
// reconnect gives up after its time-out with the overlay gone and the player told, the
// application still usable.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "tests/integration/TableTableState.h"
#include "tests/support/FrontEndScripts.h"
#include "tests/support/RunnerHarness.h"

namespace integrationtest {
namespace {

using testsupport::RunnerOutcome;
using testsupport::RunnerRun;

// Waits (bounded) for a file the running runner writes.
bool waitForFile(const std::filesystem::path& file, int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // written whole
    return true;
}

RunnerRun roomRun(const testsupport::LocalServerStack& server, const std::string& afterSeated) {
    RunnerRun run;
    run.configFile = server.clientConfig();
    run.script = testsupport::kFirstSignInScript + "tap BtnCreateRoom\nwait BtnCreate\nsleep 0.5\ntap BtnCreate\n" +
                 "wait roomNumberLabel 20\nwait BtnSure 30\nsleep 0.5\ntap BtnSure\nwait-discard 60\nsleep 1\n" + afterSeated;
    run.arguments = {"--wechat-code", "dropped"};
    run.speed = 10;
    run.timeoutMs = 90000;
    return run;
}

// Three robots; the runner's turn waits for it.
class TableReconnect : public ::testing::Test {
protected:
    testsupport::LocalServerStack server_{{"--robot-wait-ms", "200", "--turn-timeout-ms", "-1"}};
    testsupport::RunnerHarness harness_;
};

TEST_F(TableReconnect, ADropMidRoundComesBackToTheSameHandMeldsAndTurn) {
    ASSERT_TRUE(server_.ok()) << server_.problem();
    auto started = harness_.launch(roomRun(server_,
                                          "dump before.json\n"
                                          "wait kLoadingAnimationLayer 30\ngone kLoadingAnimationLayer 30\n"
                                          "wait-discard 30\nsleep 1\ndump after.json\nquit\n"));
    const std::filesystem::path folder = started->outcome.folder;
    ASSERT_TRUE(waitForFile(folder / "before.json", 60000));
    server_.signal(SIGUSR1);
    RunnerOutcome outcome = harness_.finish(*started);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();
    const std::string before = tableStateOfDump(outcome.readFile("before.json"));
    const std::string after = tableStateOfDump(outcome.readFile("after.json"));
    ASSERT_NE(before.find("SparrowCardControl1.hand="), std::string::npos) << before;
    EXPECT_NE(before.find("NetworkProcessCenter.mayDiscard=true"), std::string::npos) << before;
    EXPECT_EQ(after, before);
    EXPECT_TRUE(outcome.logHas("scene: NetworkProcessCenter"));
}

TEST_F(TableReconnect, WithTheServerGoneTheReconnectGivesUpAndTheApplicationGoesOn) {
    ASSERT_TRUE(server_.ok()) << server_.problem();
    // After the give-up the prompt takes the player back to what was before the table.
    auto started = harness_.launch(roomRun(server_,
                                          "dump before.json\n"
                                          "wait kLoadingAnimationLayer 30\n"
                                          "wait promptText 60\nshot gave-up\n"
                                          "gone kLoadingAnimationLayer 5\n"
                                          "tap comformButton\ngone NetworkProcessCenter 20\nsleep 1\nshot after\nquit\n"));
    ASSERT_TRUE(waitForFile(started->outcome.folder / "before.json", 60000));
    server_.signal(SIGKILL);
    RunnerOutcome outcome = harness_.finish(*started);
    ASSERT_EQ(outcome.exitCode, 0) << outcome.describe();
    const auto prompts = outcome.logEntries("prompt: ");
    ASSERT_FALSE(prompts.empty()) << outcome.describe();
    EXPECT_EQ(prompts.back(), "重新连接服务器失败，请检查网络后重新进入房间");
}

}  // namespace
}  // namespace integrationtest
