/*
 * Turns script text into a list of ready commands and works through it from the frame loop.
 * parse() builds each command with the factory of its registry entry and gives up at the first bad
 * line; load() reads a file and hands the text to it. tick() steps the command at next_, moves on
 * when it is done and keeps the message of a failure. Once the status is no longer Running,
 * further ticks change nothing.
 */
#include "apps/tavuan/UiScript.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"

namespace runner {
namespace {

std::string trimmed(const std::string& text) {
    // The carriage return counts as blank because load() reads in binary mode, where lines ending
    // in CR LF keep it.
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream stream(text);
    // Splits at white space only, and quotes have no meaning: "a b" in quotes is two words.
    for (std::string word; stream >> word;) out.push_back(word);
    return out;
}

}  // namespace

std::unique_ptr<UiScript> UiScript::parse(const std::string& text, const std::string& name, std::string& error) {
    auto script = std::unique_ptr<UiScript>(new UiScript());
    script->name_ = name;
    std::istringstream stream(text);
    int number = 0;
    for (std::string raw; std::getline(stream, raw);) {
        // Counted before blank lines and comments are skipped, so the number in a message matches
        // the line in the text.
        ++number;
        const std::string line = trimmed(raw);
        if (line.empty() || line[0] == '#') continue;
        const size_t split = line.find_first_of(" \t");
        // Without a blank, split is npos and substr takes the whole line as the name.
        const std::string commandName = line.substr(0, split);
        ScriptArguments args;
        args.text = split == std::string::npos ? std::string() : trimmed(line.substr(split));
        args.words = words(args.text);
        const ScriptCommandEntry* entry = findScriptCommand(commandName);
        const std::string where = name + ":" + std::to_string(number) + ": ";
        if (entry == nullptr) {
            error = where + "unknown command \"" + commandName + "\"";
            return nullptr;
        }
        std::string problem;
        // The factory returns null to refuse the arguments; problem may stay empty, and a general
        // message is then used.
        std::unique_ptr<ScriptCommand> command = entry->make(args, problem);
        if (!command) {
            error = where + commandName + " " + (problem.empty() ? "has bad arguments" : problem);
            return nullptr;
        }
        script->lines_.push_back({number, line, std::move(command)});
    }
    return script;
}

std::unique_ptr<UiScript> UiScript::load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script " + path;
        return nullptr;
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path, error);
}

std::string UiScript::currentLine() const {
    if (status_ != Status::Running || next_ >= lines_.size()) return {};
    return name_ + ":" + std::to_string(lines_[next_].number) + ": " + lines_[next_].text;
}

UiScript::Status UiScript::tick(ScriptHost& host) {
    while (status_ == Status::Running) {
        // Quitting ends the script as Finished even with lines left. It is tested before each
        // command, so a command that makes the host quit keeps the following ones from running.
        if (next_ >= lines_.size() || host.isQuitting()) {
            status_ = Status::Finished;
            break;
        }
        Line& line = lines_[next_];
        std::string why;
        const StepResult result = line.command->step(host, why);
        // next_ stays where it is, so the same command is stepped again on the next tick.
        if (result == StepResult::Running) break;
        if (result == StepResult::Failed) {
            status_ = Status::Failed;
            failure_ = name_ + ":" + std::to_string(line.number) + ": " + line.text + ": " + why;
            break;
        }
        ENGINE_LOG_INFO("script: %d %s", line.number, line.text.c_str());
        ++next_;
    }
    return status_;
}

}  // namespace runner
