#pragma once
// Runs a build-time tool of this build tree on a test's own files, collecting what it prints.
#include <string>

#include "tests/support/TestSupport.h"

namespace resourcetest {

// tools/<tool> with the arguments (a shell word list), standard error folded into the output.
inline testsupport::CommandRun runBuiltTool(const std::string& tool, const std::string& arguments) {
    return testsupport::runCommand(std::string(TAVUAN_BINARY_DIR) + "/tools/" + tool + " " + arguments + " 2>&1");
}

inline std::string outputOf(const testsupport::CommandRun& run) {
    std::string all;
    for (const auto& line : run.lines) all += line + "\n";
    return all;
}

}  // namespace resourcetest
