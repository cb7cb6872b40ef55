#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <mutex>
#include <random>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("tavuan-test-" + std::to_string(random()) + std::to_string(random()));
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture(engine::LogLevel minimum) : state_(new State) {
    previousLevel_ = engine::minimumLogLevel();
    engine::setMinimumLogLevel(minimum);
    State* state = state_;
    previousSink_ = engine::setLogSink([state](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    engine::setLogSink(std::move(previousSink_));
    engine::setMinimumLogLevel(previousLevel_);
    delete state_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::contains(const std::string& fragment) const { return count(fragment) > 0; }

size_t LogCapture::count(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    size_t n = 0;
    for (const auto& line : state_->lines) {
        if (line.find(fragment) != std::string::npos) ++n;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->lines.clear();
}

std::filesystem::path sourceDir() { return TAVUAN_SOURCE_DIR; }
std::filesystem::path packagedResourceDir() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "res"; }

CommandRun runCommand(const std::string& commandLine) {
    CommandRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::string pending;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        pending += buffer;
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            run.lines.push_back(pending);
            pending.clear();
        }
    }
    if (!pending.empty()) run.lines.push_back(pending);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path cliPath() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-cli"; }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testsupport
