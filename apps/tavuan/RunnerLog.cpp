#include "apps/tavuan/RunnerLog.h"

#include <cerrno>
#include <cstring>

namespace runner {

RunnerLog::RunnerLog(const std::string& path, std::string& error) {
    if (!path.empty()) {
        file_ = std::fopen(path.c_str(), "w");
        if (file_ == nullptr) {
            error = "cannot write the log " + path + ": " + std::strerror(errno);
            return;
        }
    }
    std::FILE* out = file_ != nullptr ? file_ : stderr;
    // The engine calls the sink under its own lock, one line at a time.
    previous_ = engine::setLogSink([out](engine::LogLevel level, const std::string& line) {
        std::fprintf(out, "[%s] %s\n", engine::logLevelName(level), line.c_str());
        std::fflush(out);
    });
}

RunnerLog::~RunnerLog() {
    if (previous_) engine::setLogSink(std::move(previous_));
    if (file_ != nullptr) std::fclose(file_);
}

}  // namespace runner
