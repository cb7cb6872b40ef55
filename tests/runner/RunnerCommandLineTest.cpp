// The runner as a person starts it: help, refused command lines and files with their reasons,
// the script's status as the exit code, and a run against the local server stack.
#include <gtest/gtest.h>

#include "apps/tavuan/AppLink.h"
#include "apps/tavuan/RunnerOptions.h"
#include "tests/support/RunnerHarness.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::RunnerHarness;
using testsupport::RunnerRun;
using testsupport::runCommand;

// Start of a shell command: the trailing blank lets callers append their arguments directly, and
// --headless is already in it, so these runs open no window.
std::string tavuan() { return testsupport::runnerPath().string() + " --headless "; }

TEST(RunnerCommandLine, HelpExitsZeroAndNamesEveryOption) {
    auto run = runCommand(tavuan() + "--help");
    EXPECT_EQ(run.exitCode, 0);
    // The lines are joined with their line ends, so an option can't be matched across two lines
    // run together.
    std::string text;
    for (const std::string& line : run.lines) text += line + "\n";
    for (const char* option : {"--headless", "--res", "--data", "--config", "--wechat-code", "--link", "--speed",
                               "--script", "--shots", "--log", "--help"}) {
        // The two blanks before the option are part of the search, so it has to stand as an
        // indented or set-off entry; "see --res" with one blank would not count.
        EXPECT_NE(text.find(std::string("  ") + option), std::string::npos) << option;
    }
}

// A refusal has to show in two ways: exit code 2, which keeps it apart from the 1 of a failed
// script, and a first output line that holds the reason.
TEST(RunnerCommandLine, RefusedCommandLinesExitTwoWithTheReason) {
    testsupport::TempDir folder;
    // The closing tag is cut short, so this file can be read but not parsed. That separates "not
    // an XML document" from "cannot read the file", which the missing file and the folder given as
    // a file both produce.
    testsupport::writeFile(folder / "broken.xml", "<GameCfg><Server>127.0.0.1</Serv");
    struct Case {
        // Pasted unquoted into a shell command. The link with a semicolon therefore brings its own
        // single quotes; without them the shell would end the command at "12" and run "rm" as a
        // second one.
        std::string arguments;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", "tavuan: unknown option --bogus"},
        {"extra", "tavuan: unexpected argument extra"},
        {"--script", "tavuan: option --script needs a value"},
        {"--speed 0", "tavuan: --speed needs a number above 0"},
        {"--speed fast", "tavuan: --speed needs a number above 0"},
        {"--link 12ab", "tavuan: --link needs a room number or a tavuan:// link"},
        {"--link 'tavuan://room?roomid=12;rm'", "tavuan: --link needs a room number or a tavuan:// link"},
        {"--config " + (folder / "missing.xml").string(), "cannot read the file"},
        {"--config " + folder.str(), "cannot read the file"},
        {"--config " + (folder / "broken.xml").string(), "not an XML document"},
        {"--res " + (folder / "nowhere").string(), "not a folder"},
    };
    for (const Case& c : cases) {
        // --data comes before the case's arguments because a bare "--script" must be the last
        // word: anything after it would be taken as its value. The shell removes 2>&1 itself and
        // merges the error output into the captured lines.
        auto run = runCommand(tavuan() + "--data " + (folder / "data").string() + " " + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, 2) << c.arguments;
        // Stops here on empty output, since front() on an empty vector is undefined.
        ASSERT_FALSE(run.lines.empty()) << c.arguments;
        EXPECT_NE(run.lines.front().find(c.message), std::string::npos) << c.arguments << ": " << run.lines.front();
    }
}

TEST(RunnerCommandLine, TheScriptsStatusIsTheExitCode) {
    struct Case {
        const char* script;
        int exitCode;
        const char* message;
    };
    // Line numbers in messages count comments and blank lines: "spin around" is the fourth line of
    // its script, after a comment, a blank and a sleep. In the second row, quit has to end the
    // script with status 0 before the wait for a node that never appears.
    const Case cases[] = {
        {"sleep 0.5\n", 0, ""},
        {"quit\nwait Never 30\n", 0, ""},
        {"# a comment\n\nsleep 0.1\nspin around\n", 1, "script.txt:4: unknown command \"spin\""},
        {"sleep 0.1\nwait Button_Missing 0.3\n",
         1, "script.txt:2: wait Button_Missing 0.3: timed out after 0.3 s waiting for a visible node named Button_Missing"},
    };
    RunnerHarness harness;
    for (const Case& c : cases) {
        RunnerRun run;
        run.script = c.script;
        run.timeoutMs = 30000;
        const auto outcome = harness.run(run);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << c.script << outcome.describe();
        // An empty message is found at position 0 of any text, so the rows that expect success are
        // judged by their exit code alone.
        EXPECT_NE(outcome.errors.find(c.message), std::string::npos) << c.script << outcome.describe();
    }
}

TEST(RunnerCommandLine, DefaultsFollowTheEnvironment) {
    ::setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    // Parsed in this process rather than in a started runner, which is why the setenv and unsetenv
    // calls around it take effect. The second argument is the resource folder used when --res is
    // absent.
    runner::ParsedOptions parsed = runner::parseRunnerOptions({}, "/opt/res");
    EXPECT_EQ(parsed.error, "");
    // With neither DISPLAY nor WAYLAND_DISPLAY set there is no screen to open a window on, so
    // headless becomes the default.
    EXPECT_TRUE(parsed.options.headless);
    EXPECT_EQ(parsed.options.dataDir, "/srv/xdg/tavuan-mahjong");
    EXPECT_EQ(parsed.options.resDir, "/opt/res");
    EXPECT_EQ(parsed.options.speed, 1.0);
    ::setenv("DISPLAY", ":0", 1);
    EXPECT_FALSE(runner::parseRunnerOptions({}, "/opt/res").options.headless);
    // DISPLAY is still set from above, so this shows that the flag wins over the environment.
    EXPECT_TRUE(runner::parseRunnerOptions({"--headless"}, "/opt/res").options.headless);
    EXPECT_EQ(runner::parseRunnerOptions({"--speed", "2.5"}, "/opt/res").options.speed, 2.5);
    // Room "0" must arrive as a present optional holding the text, not be mistaken for no link.
    EXPECT_EQ(runner::parseRunnerOptions({"--link", "0"}, "/opt/res").options.link, std::optional<std::string>("0"));
}

TEST(RunnerCommandLine, LinksOfTheClientsSchemeNameTheirRoom) {
    struct Case {
        const char* link;
        bool valid;
        std::optional<std::string> room;
    } cases[] = {
        {"123456", true, "123456"},
        {"tavuan://room?roomid=654321", true, "654321"},
        {"tavuan://open", true, std::nullopt},
        {"tavuan://open/", true, std::nullopt},
        {"tavuan://room?roomid=", false, std::nullopt},
        {"tavuan://room?roomid=12a", false, std::nullopt},
        {"tavuan://room?roomid=1234567890", false, std::nullopt},
        {"tavuan://room?roomid=123456&x=1", false, std::nullopt},
        {"http://127.0.0.1/AKFW?roomid=123456", false, std::nullopt},
        {"", false, std::nullopt},
    };
    for (const Case& c : cases) {
        const runner::AppLink link = runner::parseAppLink(c.link);
        EXPECT_EQ(link.valid, c.valid) << c.link;
        EXPECT_EQ(link.room, c.room) << c.link;
    }
    // A valid link without a room leaves the option empty, the same result as giving no --link at
    // all.
    EXPECT_EQ(runner::parseRunnerOptions({"--link", "tavuan://open"}, "/opt/res").options.link, std::nullopt);
}

TEST(RunnerCommandLine, AgainstTheLocalServerStackTheLogShowsTheStartAndTheScene) {
    testsupport::LocalServerStack server;
    ASSERT_TRUE(server.ok()) << server.problem();
    EXPECT_GT(server.loginPort(), 0);
    EXPECT_GT(server.webPort(), 0);
    RunnerHarness harness;
    RunnerRun run;
    run.configFile = server.clientConfig();
    // The wait has to come first: it holds the dump and the shot back until the entry layer is
    // visible, for at most 15 s.
    run.script = "wait kEntryLayerName 15\ndump scene.json\nshot start\n";
    run.arguments = {"--link", "123456"};
    const auto outcome = harness.run(run);
    EXPECT_EQ(outcome.exitCode, 0) << outcome.describe();
    EXPECT_TRUE(outcome.logHas("MwSDKParame=123456")) << outcome.describe();
    // The front end's first scenes: the logo, then the entry screen.
    const std::vector<std::string> scenes = outcome.logEntries("scene: ");
    // front() and back() below need at least one entry.
    ASSERT_FALSE(scenes.empty()) << outcome.describe();
    EXPECT_EQ(scenes.front(), "LogoScene");
    EXPECT_EQ(scenes.back(), "EntryScene");
    // Matched as raw text, so this also depends on the dump writing one blank after the colon.
    EXPECT_NE(outcome.readFile("scene.json").find("\"name\": \"kEntryLayerName\""), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(outcome.folder / "shots" / "start.png"));
}

}  // namespace
