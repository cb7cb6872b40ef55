#pragma once
// One log line function for the whole client. Secrets (passwords, keys, service credentials) are
// never passed to it.
#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Receives every line at or above the minimum level; the default sink writes to stderr.
using LogSink = std::function<void(LogLevel, const std::string&)>;

void log(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(LogLevel level, const std::string& line);

// Replaces the sink; returns the previous one so that a test can restore it.
LogSink setLogSink(LogSink sink);
void setMinimumLogLevel(LogLevel level);
LogLevel minimumLogLevel();
const char* logLevelName(LogLevel level);

}  // namespace engine

#define ENGINE_LOG_DEBUG(...) ::engine::log(::engine::LogLevel::Debug, __VA_ARGS__)
#define ENGINE_LOG_INFO(...) ::engine::log(::engine::LogLevel::Info, __VA_ARGS__)
#define ENGINE_LOG_WARN(...) ::engine::log(::engine::LogLevel::Warning, __VA_ARGS__)
#define ENGINE_LOG_ERROR(...) ::engine::log(::engine::LogLevel::Error, __VA_ARGS__)
