/*
 * Formats log lines and hands them to one replaceable sink. The minimum level is atomic and is
 * read without a lock, so suppressed lines cost little; the sink is guarded by a mutex.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& sinkMutex() {
    static std::mutex mutex;
    return mutex;
}

// Built on first use, so logging already works during static initialisation.
LogSink& currentSink() {
    static LogSink sink = [](LogLevel level, const std::string& line) {
        std::fprintf(stderr, "[%s] %s\n", logLevelName(level), line.c_str());
    };
    return sink;
}

std::atomic<int> g_minimumLevel{static_cast<int>(LogLevel::Info)};

}  // namespace

const char* logLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void setMinimumLogLevel(LogLevel level) { g_minimumLevel = static_cast<int>(level); }
LogLevel minimumLogLevel() { return static_cast<LogLevel>(g_minimumLevel.load()); }

// An empty sink silences all output.
LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(sinkMutex());
    LogSink previous = std::move(currentSink());
    currentSink() = std::move(sink);
    return previous;
}

void logLine(LogLevel level, const std::string& line) {
    if (static_cast<int>(level) < g_minimumLevel.load()) {
        return;
    }
    // The lock is held while the sink runs, so calls to it never overlap. The mutex is not
    // recursive: a sink must not log or replace the sink itself.
    std::lock_guard<std::mutex> lock(sinkMutex());
    if (currentSink()) {
        currentSink()(level, line);
    }
}

void log(LogLevel level, const char* format, ...) {
    if (static_cast<int>(level) < g_minimumLevel.load()) {
        return;
    }
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring pass consumes its argument list, so it works on a copy and leaves args for the
    // real formatting.
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (needed > 0) {
        // The measured length excludes the terminating null, hence the extra byte.
        std::vector<char> buffer(static_cast<size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(needed));
    }
    va_end(args);
    logLine(level, line);
}

}  // namespace engine
