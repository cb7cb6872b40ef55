#pragma once
// Small fixtures shared by the test executables.
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace testsupport {

// A fresh folder under the system temporary directory, removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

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

// The repository's source folder and the build tree's packaged resources.
std::filesystem::path sourceDir();
std::filesystem::path packagedResourceDir();

// Runs a shell command line and collects its standard output line by line.
struct CommandRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::vector<std::string> lines;
};
CommandRun runCommand(const std::string& commandLine);

// The built tavuan-cli executable.
std::filesystem::path cliPath();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
