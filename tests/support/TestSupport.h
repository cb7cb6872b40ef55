#pragma once
// Small fixtures shared by the test executables.
#include <filesystem>
#include <string>
#include <vector>

// The log capture lives in test_log; test folders that link the engine get it with this header.
#include "tests/support/LogCapture.h"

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

// The repository's source folder and the build tree's packaged resources.
std::filesystem::path sourceDir();
std::filesystem::path packagedResourceDir();

// Runs a shell command line and collects its standard output line by line.
struct CommandRun {
    int exitCode = -1;  // -1 when it did not exit normally
    std::vector<std::string> lines;
};
CommandRun runCommand(const std::string& commandLine);

// The node_modules folder of the npm test peers that scripts/setup installs (tests/npm), or an
// empty path when the soap package is not there; tests that need it then skip, saying why.
std::filesystem::path npmModules();
extern const char* const kNpmMissing;

// The built tavuan-cli executable.
std::filesystem::path cliPath();

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

}  // namespace testsupport
