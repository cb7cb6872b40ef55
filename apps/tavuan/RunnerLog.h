#pragma once
// Where the runner's log goes: a file (--log), flushed line by line so that a test reading it
// sees every line up to the moment, or standard error. Installed as the engine's log sink for
// the life of this object.
#include <cstdio>
#include <string>

#include "engine/core/Log.h"

namespace runner {

class RunnerLog {
public:
    // Empty path: standard error. `error` is set when the file cannot be opened.
    RunnerLog(const std::string& path, std::string& error);
    ~RunnerLog();
    RunnerLog(const RunnerLog&) = delete;
    RunnerLog& operator=(const RunnerLog&) = delete;

private:
    std::FILE* file_ = nullptr;
    engine::LogSink previous_;
};

}  // namespace runner
