#pragma once
// The desktop runner's command line: what it starts with and where it reads and writes.
#include <optional>
#include <string>
#include <vector>

namespace runner {

struct RunnerOptions {
    bool headless = false;
    std::string resDir;      // packaged tree
    std::string dataDir;     // writable folder: settings, protected store, head pictures
    std::string configFile;  // GameCfg.xml; empty: the packaged one
    std::string wechatCode;  // empty: one derived from the data folder
    std::optional<std::string> link;  // a shared room link to start from
    double speed = 1.0;      // frame clock against real time
    std::string scriptFile;
    std::string shotsDir;
    std::string logFile;
    std::string voiceSource; // a WAV file recorded from instead of the capture device
    // The desktop voice kit is installed (the command line always asks for it; in-process tests
    // keep a kit of their own).
    bool desktopVoiceKit = false;
    bool robot = false;      // the table robot plays the runner's seat
    bool help = false;
};

struct ParsedOptions {
    RunnerOptions options;
    std::string error;  // empty when the command line is sound
};

// Defaults: headless when there is no display, `defaultResDir`, the XDG data folder.
ParsedOptions parseRunnerOptions(const std::vector<std::string>& arguments, const std::string& defaultResDir);

std::string runnerUsage();

// Exit codes: the script's status, or a command-line / start-up problem.
constexpr int kExitOk = 0;
constexpr int kExitScriptFailed = 1;
constexpr int kExitUsage = 2;

}  // namespace runner
