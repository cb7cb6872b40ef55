#pragma once
// A program started by a test (the local server stack, a desktop runner, the npm soap peer): its
// standard output is read line by line, its standard error goes to a file or is inherited, and
// it is always ended by its own id when the object goes away (SIGTERM, a bounded wait, then
// SIGKILL), also when the test failed half-way.
#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ChildOptions {
    std::vector<std::string> environment;  // "NAME=value", added to (or replacing) this process's own
    std::string errorFile;                 // standard error goes here; empty: inherited
    std::string workingDirectory;          // empty: this process's
};

class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& argv, const ChildOptions& options = {});
    // The shape the earlier test-local helper had: environment only.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output; empty after `timeoutMs` without one or at its end.
    std::string readLine(int timeoutMs);
    // Its exit code (128 + the signal when a signal ended it) once it has ended within
    // `timeoutMs`; nothing while it still runs.
    std::optional<int> wait(int timeoutMs);
    // SIGTERM, up to `graceMs` to end, then SIGKILL; the exit code as wait() gives it.
    int stop(int graceMs = 5000);

    // Its peak resident memory in KiB, once it has ended (0 before): the high-water mark of its
    // own program as /proc showed it while waiting, else what the kernel reported at the end (which
    // also counts the spawning process's memory, shared until the program started).
    long peakRssKb() const { return sampledPeakKb_ > 0 ? sampledPeakKb_ : peakRssKb_; }

    // Empty when it started.
    const std::string& problem() const { return problem_; }
    pid_t pid() const { return pid_; }

private:
    void start(const std::vector<std::string>& argv, const ChildOptions& options);

    pid_t pid_ = -1;
    int out_ = -1;
    std::optional<int> exitCode_;
    long peakRssKb_ = 0;
    long sampledPeakKb_ = 0;
    std::string buffer_;
    std::string problem_;
};

}  // namespace testsupport
