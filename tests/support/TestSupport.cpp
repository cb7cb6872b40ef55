/*
 * Gives tests scratch folders, whole-file reading and writing, shell commands with captured
 * output, and paths that the build passes in through macros. The functions share no state, so they
 * can be called in whatever order a test needs.
 */
#include "tests/support/TestSupport.h"

#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempDir::TempDir() {
    std::random_device random;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto candidate = base / ("tavuan-test-" + std::to_string(random()) + std::to_string(random()));
        // False means the folder already exists, so another name is drawn; other failures throw
        // and end the loop.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            break;
        }
    }
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path sourceDir() { return TAVUAN_SOURCE_DIR; }
std::filesystem::path packagedResourceDir() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "res"; }

CommandRun runCommand(const std::string& commandLine) {
    CommandRun run;
    FILE* pipe = popen(commandLine.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::string pending;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
        // A read holds at most 4095 characters, so a 5000-character line comes in two pieces,
        // joined here until its newline arrives.
        pending += buffer;
        if (!pending.empty() && pending.back() == '\n') {
            pending.pop_back();
            run.lines.push_back(pending);
            pending.clear();
        }
    }
    // Output that ends without a newline still counts as a line.
    if (!pending.empty()) run.lines.push_back(pending);
    int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: a shell ending with `exit 3` is unpacked to 3
    // here.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::filesystem::path npmModules() {
    const std::filesystem::path modules = std::filesystem::path(TAVUAN_NPM_DIR) / "node_modules";
    return std::filesystem::exists(modules / "soap" / "package.json") ? modules : std::filesystem::path();
}

const char* const kNpmMissing = "the npm test peers are not installed in " TAVUAN_NPM_DIR " (run scripts/setup)";

std::filesystem::path cliPath() { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / "tavuan-cli"; }

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    // A bare file name has an empty parent path, which is no folder to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

}  // namespace testsupport
