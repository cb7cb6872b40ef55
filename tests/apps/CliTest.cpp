// tavuan-cli's own frame: help, unknown input and the common options.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "tests/support/TestSupport.h"

namespace {

using testsupport::runCommand;

// Runs the built command-line tool through a shell and judges it by its exit code, its printed
// lines and what it leaves on disk. The path from cli() starts each command line, and runCommand
// hands back the exit code together with the output split into lines.
std::string cli() { return testsupport::cliPath().string(); }

// Searching backwards from position 0 can match only at the line's start, so this is a prefix
// test.
bool anyLineStartsWith(const std::vector<std::string>& lines, const std::string& prefix) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& line) { return line.rfind(prefix, 0) == 0; });
}

TEST(Cli, HelpListsTheSubcommands) {
    auto run = runCommand(cli() + " --help");
    EXPECT_EQ(run.exitCode, 0);
    // The two leading spaces tie each name to an indented list entry; a mention elsewhere in the
    // help does not count.
    for (const char* command : {"cipher", "table", "rules", "logon"}) {
        EXPECT_TRUE(anyLineStartsWith(run.lines, std::string("  ") + command)) << command;
    }
}

TEST(Cli, UnknownInputIsAUsageError) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    // With a configuration file but no command, the missing command is what gets reported, not the
    // file.
    const Case cases[] = {
        {"", "no command given"},
        {"no-such-command", "unknown command no-such-command"},
        {"--bogus table", "unknown option --bogus"},
        {"--data", "option --data needs a value"},
        {"--config x.xml", "no command given"},
        {"--config /nonexistent/GameCfg.xml soap GetBindMode", "cannot read the configuration file /nonexistent/GameCfg.xml"},
        {"--config / soap GetBindMode", "cannot read the configuration file /"},
    };
    for (const auto& c : cases) {
        auto run = runCommand(cli() + " " + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // Stops here on empty output, because front() on an empty vector is undefined.
        ASSERT_FALSE(run.lines.empty()) << c.arguments;
        EXPECT_NE(run.lines.front().find(c.message), std::string::npos) << run.lines.front();
    }
}

TEST(Cli, ARunWithoutDataFolderLeavesNoTemporaryFolder) {
    testsupport::TempDir temporary;
    for (const char* command : {"rules < /dev/null", "table no-such.tbl", "cipher --constants"}) {
        // TMPDIR is set for this one run. The exit code is ignored, since only the folder's
        // contents matter.
        runCommand("TMPDIR='" + temporary.str() + "' " + cli() + " " + command + " >/dev/null 2>&1");
        EXPECT_TRUE(std::filesystem::is_empty(temporary.path())) << command;
    }
}

}  // namespace
