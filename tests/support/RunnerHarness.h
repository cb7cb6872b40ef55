#pragma once
// The shared harness of the screen tests: the local server stack on free loopback ports with a
// fresh data folder and the client configuration it writes, and desktop runners started
// headless on a UI script, each with its own folder, bounded in time and always stopped.
//
//   testsupport::LocalServerStack server;                 // tavuan-server, ports 0
//   ASSERT_TRUE(server.ok()) << server.problem();
//   testsupport::RunnerHarness harness;
//   testsupport::RunnerRun run;
//   run.script = "wait Button_WeChat\ntap Button_WeChat\nwait TAVU_LobbyLayer 20\ndump lobby.json\n";
//   run.configFile = server.clientConfig();
//   testsupport::RunnerOutcome outcome = harness.run(run);
//   EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
//   EXPECT_TRUE(outcome.logHas("scene: TAVU_LobbyScene"));
//   std::string lobby = outcome.readFile("lobby.json");
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/ChildProcess.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

std::filesystem::path runnerPath();
std::filesystem::path serverPath();

class LocalServerStack {
public:
    // More tavuan-server options (--seed, --robot-wait-ms, --features ...) may be given.
    explicit LocalServerStack(const std::vector<std::string>& moreArguments = {});
    ~LocalServerStack();
    LocalServerStack(const LocalServerStack&) = delete;
    LocalServerStack& operator=(const LocalServerStack&) = delete;

    bool ok() const { return problem_.empty(); }
    const std::string& problem() const { return problem_; }
    int loginPort() const { return loginPort_; }
    int webPort() const { return webPort_; }
    const std::vector<int>& gamePorts() const { return gamePorts_; }
    // The GameCfg.xml written for these ports (give it to a runner as --config).
    std::filesystem::path clientConfig() const { return folder_ / "GameCfg.xml"; }
    // The server's data folder (its SQLite database) and its standard error.
    std::filesystem::path dataDir() const { return folder_ / "data"; }
    std::string errors() const;
    // Ends the server now (the destructor does it too).
    void stop();
    // Sends it a signal: SIGUSR1 drops every game connection, SIGKILL makes it vanish unannounced.
    void signal(int number);

private:
    TempDir folder_;
    std::unique_ptr<ChildProcess> process_;
    std::string problem_;
    int loginPort_ = 0;
    int webPort_ = 0;
    std::vector<int> gamePorts_;
};

struct RunnerRun {
    std::string script;                  // the UI script's text
    std::filesystem::path configFile;    // --config; empty: the packaged configuration
    std::filesystem::path dataDir;       // --data; empty: a fresh folder of this run
    double speed = 10;                   // --speed
    std::vector<std::string> arguments;  // more options (--link, --wechat-code ...)
    int timeoutMs = 60000;               // then the runner is killed
};

struct RunnerOutcome {
    int exitCode = -1;      // -1 when it had to be killed
    bool timedOut = false;
    std::vector<std::string> log;  // the --log file, line by line ("[info] prompt: ...")
    std::string errors;            // its standard error
    std::filesystem::path folder;  // its working folder: the script, relative dumps, shots/
    std::filesystem::path dataDir;
    long peakRssKb = 0;            // the runner's peak resident memory, once it has exited

    bool logHas(const std::string& fragment) const;
    size_t logCount(const std::string& fragment) const;
    // The log lines that start (after the level) with `prefix`, e.g. "prompt: ".
    std::vector<std::string> logEntries(const std::string& prefix) const;
    // A file of its working folder (a dump), "" when missing.
    std::string readFile(const std::string& name) const;
    // Exit code, standard error and the last log lines, for an assertion's message.
    std::string describe() const;
};

class RunnerHarness {
public:
    RunnerHarness() = default;
    RunnerHarness(const RunnerHarness&) = delete;
    RunnerHarness& operator=(const RunnerHarness&) = delete;

    RunnerOutcome run(const RunnerRun& run);
    // Several runners at the same time (players of one room); outcomes in the order given.
    std::vector<RunnerOutcome> runTogether(const std::vector<RunnerRun>& runs);

    // A runner left running while the test does something else (reads what it shared, starts
    // the player it invited); `finish` waits for it within its run's time-out.
    struct Started {
        std::unique_ptr<ChildProcess> process;
        RunnerOutcome outcome;
        int timeoutMs = 0;
        std::chrono::steady_clock::time_point begun = std::chrono::steady_clock::now();
    };
    std::unique_ptr<Started> launch(const RunnerRun& run) { return start(run); }
    RunnerOutcome finish(Started& started);
    // Its data folder, while it runs.
    static std::filesystem::path dataDirOf(const Started& started);

private:
    std::unique_ptr<Started> start(const RunnerRun& run);
    RunnerOutcome finish(Started& started, int timeoutMs);

    TempDir folder_;
    int runs_ = 0;
};

}  // namespace testsupport
