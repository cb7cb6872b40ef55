// scripts/play as a person runs it, headless and without building: a watched match of four robot
// clients on a fresh play folder ends with the match stored, the screenshots written and nothing
// left running; Ctrl-C ends the server and every client; bad command lines and a second server on
// one play folder are refused.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/ServerDatabase.h"
#include "tests/support/TestSupport.h"

namespace scriptstest {
namespace {

using testsupport::ChildProcess;

// Puts the caller's options after the fixed ones. `--no-build` together with `--build-dir` makes
// each run use the binaries of the build this test belongs to.
std::vector<std::string> playCommand(const std::filesystem::path& playDir, const std::vector<std::string>& more) {
    std::vector<std::string> argv = {(testsupport::sourceDir() / "scripts" / "play").string(),
                                     "--no-build",
                                     "--build-dir",
                                     TAVUAN_BINARY_DIR,
                                     "--headless",
                                     "--dir",
                                     playDir.string()};
    argv.insert(argv.end(), more.begin(), more.end());
    return argv;
}

struct PlayRun {
    // Held by pointer because the child can only be started in the constructor's body, once its
    // options name the error file.
    std::unique_ptr<ChildProcess> process;
    std::filesystem::path errorFile;
    std::vector<std::string> lines;

    // The script starts running as soon as the object is made. Standard error goes to a file
    // rather than a pipe, so a test can read it at any time, also after the child has ended.
    PlayRun(const std::filesystem::path& playDir, const std::vector<std::string>& more, const std::filesystem::path& errors)
        : errorFile(errors) {
        testsupport::ChildOptions options;
        options.errorFile = errors.string();
        process = std::make_unique<ChildProcess>(playCommand(playDir, more), options);
    }
    // Standard output until a line holding `fragment` (returned) or the end; "" when none came.
    std::string readUntil(const std::string& fragment, int timeoutMs) {
        // One deadline covers the whole call. Each read gets only the time still left, so a script
        // that keeps printing other lines cannot stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (std::chrono::steady_clock::now() < deadline) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            std::string line = process->readLine(static_cast<int>(left.count()));
            // An empty result does not tell a quiet moment from the end of the output, so
            // `wait(0)` asks whether the child has exited. While it still runs, the loop goes on
            // until the deadline.
            if (line.empty()) {
                if (process->wait(0)) return "";
                continue;
            }
            // Lines passed over on the way are kept for `describe` but are not searched again, so
            // calls must ask for fragments in the order the script prints them.
            lines.push_back(line);
            if (line.find(fragment) != std::string::npos) return line;
        }
        return "";
    }
    std::string describe() const {
        std::string text = "standard output:\n";
        for (const std::string& line : lines) text += "  " + line + "\n";
        return text + "standard error:\n" + testsupport::readFile(errorFile);
    }
};

// The login port of the "Server: {...}" line.
int loginPort(const std::string& serverLine) {
    // Gives 0 when the line has no login port, which includes the "" of a `readUntil` that ran
    // out. A line with `"login_port":8600` gives 8600.
    std::smatch match;
    static const std::regex port("\"login_port\":([0-9]+)");
    return std::regex_search(serverLine, match, port) ? std::stoi(match[1]) : 0;
}

// A completed connect on loopback is enough to show that something listens on the port; nothing is
// sent before the socket is closed.
bool accepts(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool connected = ::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(socket);
    return connected;
}

// The processes the play folder lists as the running server's and its clients'.
std::vector<pid_t> listedProcesses(const std::filesystem::path& playDir) {
    // Reads numbers separated by white space until one fails to parse, so a missing file gives an
    // empty list.
    std::vector<pid_t> pids;
    std::ifstream file(playDir / "processes");
    for (pid_t pid; file >> pid;) pids.push_back(pid);
    return pids;
}

// Signal 0 is not delivered; the call only checks that the process exists and may be signalled.
bool alive(pid_t pid) { return ::kill(pid, 0) == 0; }

TEST(PlayScript, WatchingHeadlessOnAFreshFolderPlaysAWholeMatchAndLeavesNothingRunning) {
    testsupport::TempDir folder;
    const std::filesystem::path playDir = folder / "play";
    PlayRun play(playDir, {"--watch", "--fresh", "--speed", "50", "--think-ms", "0"}, folder / "play.err");
    const std::string server = play.readUntil("Server: ", 30000);
    ASSERT_NE(loginPort(server), 0) << play.describe();
    // Stays empty when the line never comes. The exit code is then checked first, and the search
    // for the shots folder fails with both outputs in the message.
    const std::string shots = play.readUntil("Screenshots: ", 120000);
    std::optional<int> code = play.process->wait(10000);
    ASSERT_TRUE(code.has_value()) << play.describe();
    EXPECT_EQ(*code, 0) << play.describe();
    EXPECT_NE(shots.find((playDir / "shots").string()), std::string::npos) << play.describe();

    auto matches = testsupport::serverRows(playDir / "server",
                                           "SELECT played_count, dismissed, ended_at IS NOT NULL FROM matches");
    ASSERT_EQ(matches.size(), 1u);
    // Columns come back as text: four rounds played, not dismissed, and 1 for an end time that is
    // set.
    EXPECT_EQ(matches[0], (std::vector<std::string>{"4", "0", "1"}));
    EXPECT_EQ(testsupport::serverRows(playDir / "server", "SELECT COUNT(*) FROM rounds")[0][0], "4");
    for (const char* shot : {"table", "round-1", "round-2", "round-3", "round-4", "match-result", "lobby"}) {
        const std::filesystem::path picture = playDir / "shots" / (std::string(shot) + ".png");
        // `file_size` throws on a missing file, so the existence test has to come first.
        EXPECT_TRUE(std::filesystem::exists(picture) && std::filesystem::file_size(picture) > 0) << picture;
    }
    // The port comes from the line read at the start, as the script has already exited by now.
    EXPECT_FALSE(accepts(loginPort(server))) << "the server still listens";
    EXPECT_FALSE(std::filesystem::exists(playDir / "processes"));
}

TEST(PlayScript, CtrlCEndsTheServerAndEveryClientAndASecondServerIsRefusedMeanwhile) {
    testsupport::TempDir folder;
    const std::filesystem::path playDir = folder / "play";
    PlayRun play(playDir, {"--watch", "--speed", "1"}, folder / "play.err");
    // Read before the "Watching room" line, because `readUntil` would otherwise consume the port
    // line on its way there.
    const std::string server = play.readUntil("Server: ", 30000);
    ASSERT_FALSE(play.readUntil("Watching room ", 60000).empty()) << play.describe();
    // Taken while the match runs, since the list is needed after Ctrl-C, when the file may no
    // longer hold it.
    std::vector<pid_t> pids = listedProcesses(playDir);
    ASSERT_EQ(pids.size(), 5u) << "the server and four clients";

    // Uses the same play folder but an error file of its own, so the refusal is not mixed with the
    // output of the first run.
    PlayRun second(playDir, {}, folder / "second.err");
    std::optional<int> refused = second.process->wait(20000);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, 1);
    EXPECT_NE(testsupport::readFile(folder / "second.err").find("already runs its server"), std::string::npos);
    EXPECT_TRUE(accepts(loginPort(server))) << "the refused run must leave the running server alone";

    // The signal goes to the script's process alone, whereas a terminal sends Ctrl-C to the whole
    // foreground group. The server and clients therefore end only if the script sees to it.
    ASSERT_EQ(::kill(play.process->pid(), SIGINT), 0);
    std::optional<int> code = play.process->wait(20000);
    ASSERT_TRUE(code.has_value()) << play.describe();
    // 130 is the shell convention for an end by a signal: 128 plus 2 for SIGINT.
    EXPECT_EQ(*code, 130);
    // Checked right after the script's exit with no further wait, so the script must not return
    // before its children are gone.
    for (pid_t pid : pids) EXPECT_FALSE(alive(pid)) << pid;
    EXPECT_FALSE(accepts(loginPort(server)));
}

// A command line, the exit code it must give, and a piece of text that standard error must
// contain.
struct Refusal {
    std::vector<std::string> arguments;
    int exitCode;
    std::string says;
};

TEST(PlayScript, RefusesBadCommandLinesAndAJoinWithoutAServer) {
    // Code 2 marks a command line that is wrong in itself, code 1 a valid one that cannot be
    // carried out. "12ab" fails on its letters and "1234567" on its seventh digit, while "123456"
    // passes the format check and fails only for want of a server.
    const std::vector<Refusal> refusals = {
        {{"--join", "12ab"}, 2, "room number of up to six digits"},
        {{"--join", "1234567"}, 2, "room number of up to six digits"},
        {{"--join", "123456", "--fresh"}, 2, "not with --join"},
        {{"--speed", "0"}, 2, "--speed must be a number above 0"},
        {{"--think-ms", "-5"}, 2, "--think-ms must be a whole number"},
        {{"--bogus"}, 2, "unknown option --bogus"},
        {{"--join", "123456"}, 1, "no scripts/play runs a server"},
    };
    testsupport::TempDir folder;
    for (const Refusal& refusal : refusals) {
        // The cases share one play folder, so the last one also relies on none before it having
        // left a server running there.
        PlayRun play(folder / "play", refusal.arguments, folder / "play.err");
        std::optional<int> code = play.process->wait(20000);
        ASSERT_TRUE(code.has_value()) << refusal.says;
        EXPECT_EQ(*code, refusal.exitCode) << refusal.says;
        EXPECT_NE(testsupport::readFile(folder / "play.err").find(refusal.says), std::string::npos)
            << testsupport::readFile(folder / "play.err");
    }
}

}  // namespace
}  // namespace scriptstest
