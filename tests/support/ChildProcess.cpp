/*
 * Starts a program with its standard output connected to a pipe, then reads lines from it, waits
 * for its end and stops it within time limits. Both constructors lead to start(), which leaves
 * either a valid pid and pipe or a text in problem_. wait() is the one place that collects the
 * exit status; it stores the code in exitCode_, and stop() and the destructor look there before
 * they send a signal.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

extern char** environ;

namespace testsupport {
namespace {

// The given entries come first, followed by those of this process whose names were not given.
std::vector<std::string> mergedEnvironment(const std::vector<std::string>& given) {
    std::vector<std::string> merged = given;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string own = *entry;
        // The key keeps its '=', so a given "PATHS=x" does not count as replacing "PATH=/bin".
        const std::string key = own.substr(0, own.find('=') + 1);
        bool overridden = false;
        for (const std::string& g : given) overridden = overridden || g.compare(0, key.size(), key) == 0;
        if (!overridden) merged.push_back(own);
    }
    return merged;
}

// The pointers lead into the strings of `texts`, which must stay alive and unchanged until the
// spawn is done. The closing null is the end mark that argv and envp need.
std::vector<char*> pointers(std::vector<std::string>& texts) {
    std::vector<char*> out;
    for (std::string& text : texts) out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options) { start(argv, options); }

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    ChildOptions options;
    options.environment = environment;
    start(argv, options);
}

void ChildProcess::start(const std::vector<std::string>& argv, const ChildOptions& options) {
    if (argv.empty()) {
        problem_ = "nothing to start";
        return;
    }
    int out[2];
    // Close-on-exec keeps both ends out of other programs started meanwhile; a stray copy of the
    // write end would hold the pipe open. The copy that dup2 makes on standard output does not
    // carry the flag.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        problem_ = "no pipe";
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (!options.errorFile.empty()) {
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, options.errorFile.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    // File actions run in the order they were added, so a relative errorFile is opened from this
    // process's folder, before the change of directory.
    if (!options.workingDirectory.empty()) {
        posix_spawn_file_actions_addchdir_np(&actions, options.workingDirectory.c_str());
    }
    std::vector<std::string> env = mergedEnvironment(options.environment);
    std::vector<std::string> args = argv;
    std::vector<char*> envp = pointers(env);
    std::vector<char*> argp = pointers(args);
    const int spawned = posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
    // The parent's write end is closed next as well: while it stayed open, reading would never
    // reach the end of the output.
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        // The pid is unspecified after a failed spawn; -1 makes wait(), stop() and the destructor
        // leave it alone.
        pid_ = -1;
        problem_ = args[0] + " could not be started";
        return;
    }
    out_ = out[0];
}

ChildProcess::~ChildProcess() {
    // Once exitCode_ is set the process has been collected and its pid may belong to another one,
    // so no signal is sent.
    if (pid_ > 0 && !exitCode_) stop();
    if (out_ >= 0) ::close(out_);
}

std::string ChildProcess::readLine(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    // A line already in the buffer is returned without touching the pipe, even with a time-out of
    // 0. The time left is worked out anew each round, so many small chunks cannot stretch the
    // limit.
    while (buffer_.find('\n') == std::string::npos && out_ >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        pollfd ready{out_, POLLIN, 0};
        if (::poll(&ready, 1, static_cast<int>(left.count())) <= 0) break;
        char chunk[512];
        const ssize_t got = ::read(out_, chunk, sizeof chunk);
        if (got <= 0) break;
        buffer_.append(chunk, static_cast<size_t>(got));
    }
    const size_t newline = buffer_.find('\n');
    if (newline == std::string::npos) return {};
    std::string line = buffer_.substr(0, newline);
    // Text after the newline stays for the next call, since one read may bring several lines.
    buffer_.erase(0, newline + 1);
    return line;
}

namespace {

// VmHWM of a running process (the peak resident memory of its current program), 0 when unknown.
long highWaterMarkKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // strtol skips the blanks and stops at the unit: "VmHWM:   5120 kB" gives 5120.
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return 0;
}

}  // namespace

std::optional<int> ChildProcess::wait(int timeoutMs) {
    if (exitCode_ || pid_ <= 0) return exitCode_;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        int status = 0;
        rusage usage{};
        // Sampled before wait4, because the /proc entry disappears once the process is collected.
        // An ended process shows no VmHWM and gives 0, so the maximum keeps the last good sample.
        sampledPeakKb_ = std::max(sampledPeakKb_, highWaterMarkKb(pid_));
        if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
            peakRssKb_ = usage.ru_maxrss;
            // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
            exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exitCode_;
        }
        // The deadline is checked after the attempt, so wait(0) still asks once and returns at
        // once.
        if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int ChildProcess::stop(int graceMs) {
    if (pid_ <= 0) return -1;
    if (exitCode_) return *exitCode_;
    ::kill(pid_, SIGTERM);
    if (std::optional<int> code = wait(graceMs)) return *code;
    ::kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this wait is normally short; -1 means the process could not be
    // collected even then.
    return wait(60000).value_or(-1);
}

}  // namespace testsupport
