#pragma once
// Subcommands of tavuan-cli register themselves here, one file each.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace cli {

struct CliContext {
    std::string configFile;  // the client configuration XML (empty: the packaged one)
    std::string dataDir;     // writable directory for settings and caches
    std::vector<std::string> args;  // arguments after the subcommand name
    std::ostream& out;
    std::ostream& err;
};

struct CliCommand {
    std::string name;
    std::string usage;    // arguments, e.g. "FILE.tbl"
    std::string summary;  // one line for --help
    std::function<int(CliContext&)> run;  // exit code; 2 for a usage error
};

void registerCommand(CliCommand command);
const std::vector<CliCommand>& registeredCommands();

struct CliRegistrar {
    explicit CliRegistrar(CliCommand command) { registerCommand(std::move(command)); }
};

// Packaged resources root of this build (the build tree's res/ folder).
std::string packagedResourceRoot();

}  // namespace cli
