/*
 * Starts the server and the runners as child processes in temporary folders and collects what they
 * leave behind. The server reports its ports as one JSON line on standard output, and the
 * constructor waits for it, so the ports are known once ok() holds. A runner goes through start(),
 * which writes its script and spawns it, and finish(), which waits, stops it if it is late, and
 * only then reads its log and errors. Running several at once or launching one in the background
 * uses the same two steps.
 */
#include "tests/support/RunnerHarness.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <fstream>
#include <sstream>

namespace testsupport {
namespace {

constexpr int kServerStartMs = 20000;

// A file that cannot be opened gives an empty list, as for a runner that ended before it wrote a
// log.
std::vector<std::string> fileLines(const std::filesystem::path& path) {
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// A stream writes 10.0 as "10", where std::to_string would give "10.000000".
std::string speedText(double speed) {
    std::ostringstream text;
    text << speed;
    return text.str();
}

}  // namespace

std::filesystem::path runnerPath() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan"; }
std::filesystem::path serverPath() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-server"; }

LocalServerStack::LocalServerStack(const std::vector<std::string>& moreArguments) {
    std::filesystem::create_directories(dataDir());
    // Port 0 lets the system pick free ports, so several stacks can run side by side; the numbers
    // in use have to be read back from the server.
    std::vector<std::string> argv = {serverPath().string(), "--data",           dataDir().string(),
                                     "--login-port",        "0",                "--web-port",
                                     "0",                   "--game-port",      "0",
                                     "--write-client-config", clientConfig().string()};
    argv.insert(argv.end(), moreArguments.begin(), moreArguments.end());
    ChildOptions options;
    options.errorFile = (folder_ / "server.err").string();
    process_ = std::make_unique<ChildProcess>(argv, options);
    if (!process_->problem().empty()) {
        problem_ = process_->problem();
        return;
    }
    // An empty line means that the server ended or stayed silent for 20 seconds. The check below
    // treats this like unreadable JSON or a missing port and adds the server's standard error to
    // the problem.
    const std::string line = process_->readLine(kServerStartMs);
    rapidjson::Document ports;
    ports.Parse(line.c_str());
    if (line.empty() || ports.HasParseError() || !ports.IsObject() || !ports.HasMember("login_port") ||
        !ports.HasMember("web_port")) {
        problem_ = "tavuan-server did not report its ports (got \"" + line + "\"): " + errors();
        return;
    }
    loginPort_ = ports["login_port"].GetInt();
    webPort_ = ports["web_port"].GetInt();
    // The game ports are optional: without them the list stays empty and the stack still counts as
    // started.
    if (ports.HasMember("game_ports") && ports["game_ports"].IsArray()) {
        for (const auto& port : ports["game_ports"].GetArray()) gamePorts_.push_back(port.GetInt());
    }
}

LocalServerStack::~LocalServerStack() { stop(); }

void LocalServerStack::stop() {
    // May be called more than once: after the first end ChildProcess::stop() just returns the
    // stored code. The null check covers a stack without a process.
    if (process_) process_->stop();
}

void LocalServerStack::signal(int number) {
    if (process_ && process_->pid() > 0) ::kill(process_->pid(), number);
}

std::string LocalServerStack::errors() const { return testsupport::readFile(folder_ / "server.err"); }

bool RunnerOutcome::logHas(const std::string& fragment) const { return logCount(fragment) > 0; }

size_t RunnerOutcome::logCount(const std::string& fragment) const {
    return static_cast<size_t>(std::count_if(log.begin(), log.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

std::vector<std::string> RunnerOutcome::logEntries(const std::string& prefix) const {
    std::vector<std::string> entries;
    for (const std::string& line : log) {
        // Skips the level: in "[info] prompt: Hi" the "] " is found at 5, so the comparison starts
        // at 7 and the prefix "prompt: " leaves "Hi". A line without a level is compared from its
        // start.
        const size_t text = line.find("] ");
        const size_t start = text == std::string::npos ? 0 : text + 2;
        if (line.compare(start, prefix.size(), prefix) == 0) entries.push_back(line.substr(start + prefix.size()));
    }
    return entries;
}

std::string RunnerOutcome::readFile(const std::string& name) const {
    std::ifstream file(folder / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

std::string RunnerOutcome::describe() const {
    std::ostringstream text;
    text << "runner in " << folder.string() << " exit " << exitCode << (timedOut ? " (timed out)" : "")
         << "\nstandard error:\n" << errors << "\nlast log lines:\n";
    // Keeps the message short: of 100 lines the last 30 are shown, from index 70; with 30 or fewer
    // all of them are.
    const size_t from = log.size() > 30 ? log.size() - 30 : 0;
    for (size_t i = from; i < log.size(); ++i) text << "  " << log[i] << "\n";
    return text.str();
}

std::unique_ptr<RunnerHarness::Started> RunnerHarness::start(const RunnerRun& run) {
    auto started = std::make_unique<Started>();
    RunnerOutcome& outcome = started->outcome;
    // The counter gives every run of this harness its own folder, runner-1, runner-2 and so on, so
    // runs at the same time do not overwrite each other's files.
    outcome.folder = folder_ / ("runner-" + std::to_string(++runs_));
    // Passing the same dataDir to two runs lets the second start with what the first one stored.
    outcome.dataDir = run.dataDir.empty() ? outcome.folder / "data" : run.dataDir;
    std::filesystem::create_directories(outcome.folder);
    writeFile(outcome.folder / "script.txt", run.script);

    std::vector<std::string> argv = {runnerPath().string(), "--headless",
                                     "--res",               packagedResourceDir().string(),
                                     "--data",              outcome.dataDir.string(),
                                     "--script",            (outcome.folder / "script.txt").string(),
                                     "--shots",             (outcome.folder / "shots").string(),
                                     "--log",               (outcome.folder / "log.txt").string(),
                                     "--speed",             speedText(run.speed)};
    if (!run.configFile.empty()) {
        argv.push_back("--config");
        argv.push_back(run.configFile.string());
    }
    // The run's own options come last, after the ones set here.
    argv.insert(argv.end(), run.arguments.begin(), run.arguments.end());
    ChildOptions options;
    // SDL's dummy drivers let the runner work on a machine without a display or sound card.
    options.environment = {"SDL_AUDIODRIVER=dummy", "SDL_VIDEODRIVER=dummy"};
    options.errorFile = (outcome.folder / "stderr.txt").string();
    // Relative file names in a script, such as those of dumps, resolve to this folder, which is
    // where RunnerOutcome::readFile looks.
    options.workingDirectory = outcome.folder.string();
    // A failed spawn is not reported here; it stays in the process's problem() until finish()
    // looks at it.
    started->process = std::make_unique<ChildProcess>(argv, options);
    started->timeoutMs = run.timeoutMs;
    return started;
}

RunnerOutcome RunnerHarness::finish(Started& started, int timeoutMs) {
    RunnerOutcome& outcome = started.outcome;
    if (!started.process->problem().empty()) {
        // Nothing ran, so the exit code stays -1 and the log empty, and the reason stands in the
        // errors.
        outcome.errors = started.process->problem();
        return outcome;
    }
    // The time left may already be negative when other runners were waited for first. As 0 it
    // still asks once, so a runner that has ended by then is not taken for a late one.
    std::optional<int> code = started.process->wait(std::max(timeoutMs, 0));
    if (!code) {
        outcome.timedOut = true;
        // The code from stop() is not used: `code` stays empty and the outcome reports -1 together
        // with timedOut.
        started.process->stop();
    }
    outcome.exitCode = code.value_or(-1);
    // The peak and the files are read after the process has ended, when the log and the standard
    // error are complete.
    outcome.peakRssKb = started.process->peakRssKb();
    outcome.errors = testsupport::readFile(outcome.folder / "stderr.txt");
    outcome.log = fileLines(outcome.folder / "log.txt");
    return outcome;
}

RunnerOutcome RunnerHarness::finish(Started& started) {
    // Time the test spent since the launch counts against the limit: with 60000 ms allowed and
    // 15000 gone, 45000 remain.
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started.begun);
    return finish(started, started.timeoutMs - static_cast<int>(spent.count()));
}

std::filesystem::path RunnerHarness::dataDirOf(const Started& started) { return started.outcome.dataDir; }

RunnerOutcome RunnerHarness::run(const RunnerRun& run) {
    std::unique_ptr<Started> started = start(run);
    return finish(*started, run.timeoutMs);
}

std::vector<RunnerOutcome> RunnerHarness::runTogether(const std::vector<RunnerRun>& runs) {
    std::vector<std::unique_ptr<Started>> started;
    // One clock for the whole group, read before the first start. The runners work in parallel
    // though they are waited for in turn: if the first takes 40000 of 60000 ms, the second has
    // 20000 left.
    const auto begun = std::chrono::steady_clock::now();
    // All are started before any is waited for; players of one room would otherwise wait for
    // partners that do not run yet.
    for (const RunnerRun& run : runs) started.push_back(start(run));
    std::vector<RunnerOutcome> outcomes;
    for (auto& one : started) {
        const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - begun);
        outcomes.push_back(finish(*one, one->timeoutMs - static_cast<int>(spent.count())));
    }
    return outcomes;
}

}  // namespace testsupport
