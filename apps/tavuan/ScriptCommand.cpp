/*
 * Keeps one process-wide map from command name to entry, filled with the built-in commands on
 * first use, so an entry added by a caller replaces a built-in of the same name.
 */
#include "apps/tavuan/ScriptCommand.h"

#include <map>

namespace runner {
namespace {

std::map<std::string, ScriptCommandEntry>& registry() {
    static std::map<std::string, ScriptCommandEntry> entries;
    static bool builtinsAdded = false;
    if (!builtinsAdded) {
        // Set before the call, because a registration made during it comes back here through
        // addScriptCommand and would otherwise start the built-ins again.
        builtinsAdded = true;
        addBuiltinScriptCommands();
    }
    return entries;
}

}  // namespace

std::string ScriptArguments::textAfterWords(size_t count) const {
    size_t at = 0;
    for (size_t i = 0; i < count; ++i) {
        at = text.find_first_not_of(" \t", at);
        if (at == std::string::npos) return {};
        at = text.find_first_of(" \t", at);
        if (at == std::string::npos) return {};
    }
    // For "a  b c" and a count of 1 this skips both blanks and returns "b c"; trailing blanks
    // stay.
    at = text.find_first_not_of(" \t", at);
    return at == std::string::npos ? std::string() : text.substr(at);
}

void addScriptCommand(ScriptCommandEntry entry) {
    std::string name = entry.name;
    registry()[name] = std::move(entry);
}

const ScriptCommandEntry* findScriptCommand(const std::string& name) {
    const auto& entries = registry();
    auto found = entries.find(name);
    // Map entries do not move, so the pointer stays valid when more commands are added.
    return found == entries.end() ? nullptr : &found->second;
}

std::vector<const ScriptCommandEntry*> scriptCommands() {
    std::vector<const ScriptCommandEntry*> all;
    for (const auto& entry : registry()) all.push_back(&entry.second);
    return all;
}

}  // namespace runner
