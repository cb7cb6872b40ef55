// tavuan: the client as a person starts it on the desktop.
#include <cstdio>
#include <string>
#include <vector>

#include "apps/tavuan/Runner.h"
#include "apps/tavuan/RunnerOptions.h"

// Reads the command line into options and runs the runner with them, returning its result as the
// exit code, after two early ways out: a bad option goes to standard error, help to standard
// output.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    runner::ParsedOptions parsed = runner::parseRunnerOptions(arguments, TAVUAN_BUILD_RES_DIR);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "tavuan: %s (see --help)\n", parsed.error.c_str());
        return runner::kExitUsage;
    }
    if (parsed.options.help) {
        std::fputs(runner::runnerUsage().c_str(), stdout);
        return runner::kExitOk;
    }
    runner::Runner runner(std::move(parsed.options));
    return runner.run();
}
