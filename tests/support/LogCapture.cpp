/*
 * Replaces the engine's log sink and minimum level for the lifetime of an object and puts both
 * back at its end. Lines go into a list guarded by a mutex, so logging from another thread does
 * not clash with a test that reads it.
 */
#include "tests/support/LogCapture.h"

#include <mutex>

namespace testsupport {

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture(engine::LogLevel minimum) : state_(new State) {
    previousLevel_ = engine::minimumLogLevel();
    engine::setMinimumLogLevel(minimum);
    // The sink holds the state's own pointer and needs nothing else of this object.
    State* state = state_;
    previousSink_ = engine::setLogSink([state](engine::LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->lines.push_back(line);
    });
}

LogCapture::~LogCapture() {
    // The old sink goes back before the state is deleted, because the capturing sink writes into
    // that state.
    engine::setLogSink(std::move(previousSink_));
    engine::setMinimumLogLevel(previousLevel_);
    delete state_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Returns a copy made under the lock, so the caller can walk it while logging goes on.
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

}  // namespace testsupport
