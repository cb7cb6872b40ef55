#pragma once
// A peer program started by a test (the npm soap peer, the local server stack): its standard
// output is read until it reports itself with one line, and it is ended by its own id (SIGTERM,
// then waited for) when the test is done. Header-only so that other test folders can use it.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace servicetest {

class ChildProcess {
public:
    // `environment` entries ("NAME=value") are added to this process's own.
    ChildProcess(const std::vector<std::string>& argv, const std::vector<std::string>& environment = {}) {
        int out[2];
        if (::pipe(out) != 0) {
            problem_ = "no pipe";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        std::vector<std::string> env = environment;
        for (char** entry = environ; *entry != nullptr; ++entry) {
            const std::string own = *entry;
            bool overridden = false;
            for (const std::string& given : environment) {
                overridden = overridden || own.compare(0, own.find('=') + 1, given, 0, given.find('=') + 1) == 0;
            }
            if (!overridden) env.push_back(own);
        }
        std::vector<char*> envp;
        for (auto& entry : env) envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = argv;
        std::vector<char*> argp;
        for (auto& arg : args) argp.push_back(arg.data());
        argp.push_back(nullptr);
        const int spawned = posix_spawnp(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        if (spawned != 0) {
            ::close(out[0]);
            pid_ = -1;
            problem_ = args[0] + " could not be started";
            return;
        }
        out_ = out[0];
    }
    ~ChildProcess() {
        if (out_ >= 0) ::close(out_);
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of its standard output; empty after `timeoutMs` without one or at its end.
    std::string readLine(int timeoutMs) {
        while (buffer_.find('\n') == std::string::npos && out_ >= 0) {
            pollfd wait{out_, POLLIN, 0};
            if (::poll(&wait, 1, timeoutMs) <= 0) break;
            char chunk[512];
            const ssize_t got = ::read(out_, chunk, sizeof chunk);
            if (got <= 0) break;
            buffer_.append(chunk, static_cast<size_t>(got));
        }
        const size_t newline = buffer_.find('\n');
        if (newline == std::string::npos) return {};
        std::string line = buffer_.substr(0, newline);
        buffer_.erase(0, newline + 1);
        return line;
    }

    const std::string& problem() const { return problem_; }

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string buffer_;
    std::string problem_;
};

}  // namespace servicetest
