// tavuan-cli: diagnostics for people working on the client. Subcommands live in cmd_*.cpp.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <random>
#include <string>

#include "apps/cli/CliCommand.h"

namespace cli {

// The list is a local static, built on the first call. The registrars of the cmd_*.cpp files run
// during static initialization, in no fixed order between files; a namespace-scope vector might
// not exist yet when the first of them adds its command.
std::vector<CliCommand>& commandList() {
    static std::vector<CliCommand> commands;
    return commands;
}

void registerCommand(CliCommand command) { commandList().push_back(std::move(command)); }

const std::vector<CliCommand>& registeredCommands() { return commandList(); }

// The environment variable takes precedence over the folder fixed at build time. The soap command
// reads its default configuration below this root, and the table command looks up packaged tables
// there.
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
           "  --data DIR     writable directory for settings and caches (default: a temporary folder,\n"
           "                 removed when the command ends)\n\n"
           "commands:\n";
    // A copy on purpose: it can be sorted by name without touching the registered list, whose
    // order depends on which file's registrar ran first.
    auto commands = cli::registeredCommands();
    std::sort(commands.begin(), commands.end(),
              [](const cli::CliCommand& a, const cli::CliCommand& b) { return a.name < b.name; });
    for (const auto& command : commands) {
        out << "  " << command.name;
        if (!command.usage.empty()) out << " " << command.usage;
        out << "\n      " << command.summary << "\n";
    }
}

// A folder of our own under the system's temporary directory for one run, removed with what the
// command wrote into it when the run ends.
class TemporaryDataFolder {
public:
    // Tries up to 100 random names and stops at the first folder it creates. Any file system
    // error, including a missing temporary directory, ends the loop at once and leaves path_
    // empty, which main checks.
    TemporaryDataFolder() {
        std::random_device random;
        std::error_code error;
        const auto base = std::filesystem::temp_directory_path(error);
        for (int attempt = 0; attempt < 100 && path_.empty() && !error; ++attempt) {
            auto candidate = base / ("tavuan-cli-" + std::to_string(random()) + std::to_string(random()));
            // create_directory returns true only when it made the folder itself. If a folder of
            // that name already exists, it returns false without an error and the next attempt
            // draws a new name, so another run's folder is not taken over and later deleted.
            if (std::filesystem::create_directory(candidate, error)) path_ = candidate.string();
        }
    }
    // Uses the error_code overload because a destructor must not throw; a folder that cannot be
    // removed is left behind silently.
    ~TemporaryDataFolder() {
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    // Copying is forbidden because each copy would remove the same folder when it ends.
    TemporaryDataFolder(const TemporaryDataFolder&) = delete;
    TemporaryDataFolder& operator=(const TemporaryDataFolder&) = delete;

    const std::string& path() const { return path_; }  // empty when none could be made

private:
    std::string path_;
};

}  // namespace

// Reads the global options, finds the command, settles the configuration file and data folder, and
// runs the command with what remains of the line. Global options count only before the command
// name; everything after it belongs to the command. Returns 2 for mistakes in the line, 1 when no
// data folder can be made, otherwise the command's own result.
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
        // rfind with position 0 can match only at the start, so this tests for a leading "--" and
        // not for one inside the word.
        if (arg.rfind("--", 0) == 0) {
            std::cerr << "tavuan-cli: unknown option " << arg << " (see --help)\n";
            return 2;
        }
        // The first word that is no option ends the scan with i on it. For "tavuan-cli --data d
        // table x.tbl" i stops at 3, name becomes "table", and the arguments start at 4 with
        // "x.tbl".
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
    if (!configFile.empty()) {
        std::error_code error;
        // Checked here once for all commands. The type test is needed besides access(), which
        // would also accept a readable folder.
        if (!std::filesystem::is_regular_file(configFile, error) || access(configFile.c_str(), R_OK) != 0) {
            std::cerr << "tavuan-cli: cannot read the configuration file " << configFile << "\n";
            return 2;
        }
    }
    // Declared at this level so the folder outlives the command's run and is removed when main
    // returns. With --data it stays empty, and the user's folder is not deleted.
    std::optional<TemporaryDataFolder> temporary;
    if (dataDir.empty()) {
        temporary.emplace();
        if (temporary->path().empty()) {
            std::cerr << "tavuan-cli: cannot make a temporary data folder (give --data DIR)\n";
            return 1;
        }
        dataDir = temporary->path();
    }
    cli::CliContext context{configFile, dataDir, {argv + i, argv + argc}, std::cout, std::cerr};
    // Commands must return their status rather than call exit(), which would skip the destructor
    // of temporary and leave the folder behind.
    return found->run(context);
}
