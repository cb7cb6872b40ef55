/*
 * Parses the command line into RunnerOptions and holds the help text. Defaults come first, from
 * the environment and the caller; the arguments are then read once, left to right, so a repeated
 * option keeps its last value. The first problem ends the parse with an error text, leaving the
 * options only partly filled in. Paths are stored here as given, without a check that they can be
 * used.
 */
#include "apps/tavuan/RunnerOptions.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "apps/tavuan/AppLink.h"

namespace runner {
namespace {

// The largest --speed accepted. The error message in parseRunnerOptions spells the number out, so
// the two have to change together.
constexpr double kMaxSpeed = 1000.0;

// A variable that is set but empty counts as no display, the same as a missing one.
bool hasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
}

std::string xdgDataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative XDG_DATA_HOME is passed over in favour of HOME; with HOME unset as
    // well, the folder is ./.local/share/tavuan-mahjong.
    if (xdg != nullptr && *xdg == '/') return std::string(xdg) + "/tavuan-mahjong";
    const char* home = std::getenv("HOME");
    return std::string(home != nullptr ? home : ".") + "/.local/share/tavuan-mahjong";
}

std::optional<double> positiveNumber(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod stops at the first character it cannot use, so the end test refuses "2x"; the finite
    // test refuses "nan" and "1e999", which overflows to infinity.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) || value <= 0.0) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

// The defaults and exit codes in this text are written by hand, so a change to xdgDataFolder, the
// parser's defaults or the kExit constants has to be repeated here.
std::string runnerUsage() {
    return "usage: tavuan [OPTIONS]\n"
           "Runs the Tavuan Mahjong client in a window (or headless), optionally driven by a UI script.\n"
           "\n"
           "  --headless          no window: the off-screen renderer (the default without a display)\n"
           "  --res DIR           packaged resource tree (default: the build's)\n"
           "  --data DIR          writable folder: settings, stored account, head pictures\n"
           "                      (default: $XDG_DATA_HOME/tavuan-mahjong or ~/.local/share/tavuan-mahjong)\n"
           "  --config FILE       the GameCfg.xml to use (tavuan-server --write-client-config writes one)\n"
           "  --wechat-code CODE  what WeChat authorisation returns (default: a code stable for the data folder)\n"
           "  --link LINK         start as if opened from a shared link: a room number,\n"
           "                      tavuan://room?roomid=ROOM or tavuan://open\n"
           "  --speed N           the frame clock runs N times real time (the network stays real)\n"
           "  --script FILE       run the UI script FILE (see the runner's README); exit 0 when it ends,\n"
           "                      1 when a command fails\n"
           "  --robot             the robot plays the runner's seat at the table (wins, kongs, pengs and\n"
           "                      ting when offered; discards by the client's ready-hand analysis)\n"
           "  --shots DIR         where `shot NAME` writes NAME.png (default: the current folder)\n"
           "  --log FILE          write the log to FILE instead of standard error\n"
           "  --voice-source WAV  voice messages record from this 16-bit WAV file instead of a microphone\n"
           "  --help              this text\n"
           "\n"
           "Exit codes: 0 done, 1 the script failed, 2 a bad command line or an unusable file.\n";
}

ParsedOptions parseRunnerOptions(const std::vector<std::string>& arguments, const std::string& defaultResDir) {
    ParsedOptions parsed;
    RunnerOptions& options = parsed.options;
    options.headless = !hasDisplay();
    options.resDir = defaultResDir;
    options.dataDir = xdgDataFolder();
    options.desktopVoiceKit = true;

    // Options whose value is stored as it stands. The pointers lead into the local result, so the
    // map is of use only while this function runs.
    const std::map<std::string, std::string*> textOptions = {
        {"--res", &options.resDir},           {"--data", &options.dataDir},   {"--config", &options.configFile},
        {"--wechat-code", &options.wechatCode}, {"--script", &options.scriptFile}, {"--shots", &options.shotsDir},
        {"--log", &options.logFile},           {"--voice-source", &options.voiceSource},
    };
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
            // Help ends the parse with no error: a mistake after it goes unreported, while one
            // before it has already returned.
            return parsed;
        }
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--robot") {
            options.robot = true;
            continue;
        }
        const bool takesValue = textOptions.count(argument) != 0 || argument == "--speed" || argument == "--link";
        if (!takesValue) {
            // Options match as whole words: "--speed=2" is unknown, since the value has to be the
            // next argument.
            parsed.error = argument.rfind("-", 0) == 0 ? "unknown option " + argument
                                                       : "unexpected argument " + argument;
            return parsed;
        }
        if (i + 1 >= arguments.size()) {
            parsed.error = "option " + argument + " needs a value";
            return parsed;
        }
        const std::string& value = arguments[++i];
        if (argument == "--speed") {
            const std::optional<double> speed = positiveNumber(value);
            if (!speed || *speed > kMaxSpeed) {
                parsed.error = "--speed needs a number above 0 and at most 1000, not \"" + value + "\"";
                return parsed;
            }
            options.speed = *speed;
        } else if (argument == "--link") {
            const AppLink link = parseAppLink(value);
            if (!link.valid) {
                parsed.error = "--link needs a room number or a tavuan:// link, not \"" + value + "\"";
                return parsed;
            }
            options.link = link.room;
        } else if (value.empty()) {
            // An empty value fails like a missing one, so an empty configFile or wechatCode can
            // mean that the option was not given.
            parsed.error = "option " + argument + " needs a value";
            return parsed;
        } else {
            *textOptions.at(argument) = value;
        }
    }
    return parsed;
}

}  // namespace runner
