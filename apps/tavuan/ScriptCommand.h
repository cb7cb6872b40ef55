#pragma once
// The commands of UI scripts and their registry. A command is made from its line when the
// script is loaded (so that a bad line fails before anything runs) and then stepped once per
// frame until it is done or has failed. Other parts of the runner add their own commands with
// addScriptCommand before a script is loaded:
//
//   addScriptCommand({"tap-tile", "VALUE", "taps the hand tile VALUE",
//                     [](const ScriptArguments& args, std::string& error) -> std::unique_ptr<ScriptCommand> {
//                         ...; return std::make_unique<TapTile>(value);
//                     }});
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runner {

class PointerInput;

// What commands act on: the runner's input, clocks, folders and lifecycle.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual PointerInput& pointer() = 0;
    // Frame-clock seconds (they run `--speed` times real time).
    virtual double frameClockSeconds() const = 0;
    // Real seconds, for time-outs that must not shrink under --speed.
    virtual double realSeconds() const = 0;
    virtual const std::string& shotsDir() const = 0;
    virtual void enterBackground() = 0;
    virtual void enterForeground() = 0;
    virtual void quit() = 0;
    // After quit: the script ends there.
    virtual bool isQuitting() const = 0;
};

// A script line after its command word: the words (split on blanks) and the text after the
// command word as written (for commands whose last argument may hold blanks).
struct ScriptArguments {
    std::vector<std::string> words;
    std::string text;
    // The text after the first `count` words, as written (leading blanks removed).
    std::string textAfterWords(size_t count) const;
};

enum class StepResult { Running, Done, Failed };

class ScriptCommand {
public:
    virtual ~ScriptCommand() = default;
    // Called once per frame until it returns Done or Failed; on failure `why` says what the
    // command waited for or what went wrong.
    virtual StepResult step(ScriptHost& host, std::string& why) = 0;
};

// Null with `error` set when the arguments do not fit.
using ScriptCommandFactory = std::function<std::unique_ptr<ScriptCommand>(const ScriptArguments&, std::string& error)>;

struct ScriptCommandEntry {
    std::string name;
    std::string usage;    // the arguments, e.g. "NAME [SECONDS]"
    std::string summary;  // one line
    ScriptCommandFactory make;
};

// A later entry of the same name replaces the earlier one.
void addScriptCommand(ScriptCommandEntry entry);
// Null when no command has the name. The built-in commands are always there.
const ScriptCommandEntry* findScriptCommand(const std::string& name);
// Every command, by name.
std::vector<const ScriptCommandEntry*> scriptCommands();

// The built-in commands (BuiltinCommands.cpp); registered on first use of the registry.
void addBuiltinScriptCommands();

}  // namespace runner
