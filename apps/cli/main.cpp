// tavuan-cli: diagnostics for people working on the client. Subcommands live in cmd_*.cpp.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>

#include "apps/cli/CliCommand.h"

namespace cli {

std::vector<CliCommand>& commandList() {
    static std::vector<CliCommand> commands;
    return commands;
}

void registerCommand(CliCommand command) { commandList().push_back(std::move(command)); }

const std::vector<CliCommand>& registeredCommands() { return commandList(); }

std::string packagedResourceRoot() {
    if (const char* root = std::getenv("TAVUAN_RES_DIR")) {
        return root;
    }
    return TAVUAN_BUILD_RES_DIR;
}

}  // namespace cli

namespace {

void printHelp(std::ostream& out) {
    out << "usage: tavuan-cli [--config FILE] [--data DIR] COMMAND [ARGS...]\n\n"
           "  --config FILE  client configuration XML (default: the packaged one)\n"
           "  --data DIR     writable directory for settings and caches (default: a fresh temporary folder)\n\n"
           "commands:\n";
    auto commands = cli::registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const cli::CliCommand& a, const cli::CliCommand& b) { return a.name < b.name; });
    for (const auto& command : commands) {
        out << "  " << command.name;
        if (!command.usage.empty()) out << " " << command.usage;
        out << "\n      " << command.summary << "\n";
    }
}

std::string freshTemporaryFolder() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = base / ("tavuan-cli-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(candidate, error)) {
            return candidate.string();
        }
    }
    return (base / "tavuan-cli").string();
}

}  // namespace

int main(int argc, char** argv) {
    std::string configFile;
    std::string dataDir;
    int i = 1;
    for (; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            printHelp(std::cout);
            return 0;
        }
        if (arg == "--config" || arg == "--data") {
            if (i + 1 >= argc) {
                std::cerr << "tavuan-cli: option " << arg << " needs a value (see --help)\n";
                return 2;
            }
            (arg == "--config" ? configFile : dataDir) = argv[++i];
            continue;
        }
        if (arg.rfind("--", 0) == 0) {
            std::cerr << "tavuan-cli: unknown option " << arg << " (see --help)\n";
            return 2;
        }
        break;
    }
    if (i >= argc) {
        std::cerr << "tavuan-cli: no command given (see --help)\n";
        return 2;
    }
    std::string name = argv[i++];
    const auto& commands = cli::registeredCommands();
    auto found = std::find_if(commands.begin(), commands.end(),
                              [&](const cli::CliCommand& c) { return c.name == name; });
    if (found == commands.end()) {
        std::cerr << "tavuan-cli: unknown command " << name << " (see --help)\n";
        return 2;
    }
    if (dataDir.empty()) {
        dataDir = freshTemporaryFolder();
    }
    cli::CliContext context{configFile, dataDir, {argv + i, argv + argc}, std::cout, std::cerr};
    return found->run(context);
}
