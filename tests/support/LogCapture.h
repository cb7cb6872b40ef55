#pragma once
// Collects the engine's log lines during a test, so that a test can expect or refuse a message.
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// Collects log lines while alive (and still forwards nothing to stderr).
class LogCapture {
public:
    explicit LogCapture(engine::LogLevel minimum = engine::LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(const std::string& fragment) const;
    size_t count(const std::string& fragment) const;
    void clear();

private:
    struct State;
    State* state_;
    engine::LogSink previousSink_;
    engine::LogLevel previousLevel_;
};

}  // namespace testsupport
