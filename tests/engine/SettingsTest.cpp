/*
 * Checks that settings survive being written to disk and read back, and that a damaged,
 * half-written or unwritable file never yields wrong values. Each test works in its own temporary
 * folder through the shared UserDefault instance; reopen() makes it read the folder again, so
 * later checks see what reached the disk and not what was in memory. The last tests tamper with
 * the file directly, kill a process in the middle of a save, and put a plain file where the folder
 * should be.
 */
#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/system/AtomicFile.h"
#include "engine/system/SettingsCodec.h"
#include "engine/system/UserDefault.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::UserDefault;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { reopen(); }
    // The hook and the directory are shared by the whole process, so both are put back here. This
    // runs before temp_ is destroyed, so the settings have already left the folder by then.
    void TearDown() override {
        engine::setAtomicWriteBeforeRenameHook(nullptr);
        settings()->setDirectory("");
    }

    static UserDefault* settings() { return UserDefault::getInstance(); }
    // Forgets what is held in memory and reads the folder again, as a new run would.
    void reopen() { settings()->setDirectory(temp_.str()); }
    fs::path file() const { return temp_ / UserDefault::kFileName; }
    // Lists temporary files that atomic writes left in the folder. The prefix is built from the
    // bare file name because it is compared with bare names.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> names;
        std::string prefix = engine::atomicTemporaryPrefix(UserDefault::kFileName);
        for (const auto& entry : fs::directory_iterator(temp_.path())) {
            std::string name = entry.path().filename().string();
            if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
        }
        return names;
    }

    testsupport::TempDir temp_;
};

TEST_F(SettingsTest, TextsRoundTripWhateverTheyHold) {
    // The "controls" value holds a zero byte, so it needs an explicit length; 8 covers its seven
    // characters plus the literal's closing zero, which becomes part of the value. Line breaks and
    // "=" appear in keys as well as in values, since both must be kept apart from the file's own
    // line structure.
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"plain", "hello"},
        {"lines", "first\nsecond\r\nthird\n"},
        {"equals", "a=b==c="},
        {"escapes", "back\\slash \\n not a newline \\x41"},
        {"utf8", "东南西北 中發白 ✓ 🀄"},
        {"controls", std::string("\x01\t\x7f\0end", 8)},
        {"key=with\nodd \\ bytes", "value"},
        {"", "empty key"},
    };
    for (const auto& [key, value] : cases) ASSERT_TRUE(settings()->setStringForKey(key, value));
    reopen();
    for (const auto& [key, value] : cases) {
        // "missing" is not among the stored values, so a lost key cannot pass for a stored empty
        // text.
        EXPECT_EQ(settings()->getStringForKey(key, "missing"), value) << key;
    }
}

// Floats and doubles are compared exactly, so the stored text must carry enough digits to restore
// the same number. Each read passes a default that differs from the stored value, so a failed read
// shows up.
TEST_F(SettingsTest, NumbersAndFlagsRoundTrip) {
    const int ints[] = {0, -1, 7, INT_MAX, INT_MIN};
    const float floats[] = {0.0f, -3.5f, 0.1f, 1e-30f, 3.4e38f};
    const double doubles[] = {0.1, -1e300, 2.0 / 3.0};
    for (size_t i = 0; i < std::size(ints); ++i) settings()->setIntegerForKey("i" + std::to_string(i), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) settings()->setFloatForKey("f" + std::to_string(i), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i) settings()->setDoubleForKey("d" + std::to_string(i), doubles[i]);
    settings()->setBoolForKey("yes", true);
    settings()->setBoolForKey("no", false);
    reopen();
    for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(settings()->getIntegerForKey("i" + std::to_string(i), 42), ints[i]);
    for (size_t i = 0; i < std::size(floats); ++i) EXPECT_EQ(settings()->getFloatForKey("f" + std::to_string(i), 42.0f), floats[i]);
    for (size_t i = 0; i < std::size(doubles); ++i) EXPECT_EQ(settings()->getDoubleForKey("d" + std::to_string(i), 42.0), doubles[i]);
    EXPECT_TRUE(settings()->getBoolForKey("yes", false));
    EXPECT_FALSE(settings()->getBoolForKey("no", true));
}

// A number must fill the whole text and fit its type: "12abc" is refused although it starts with
// digits, and 99999999999 is above the int limit of 2147483647. Nothing ties a value to the type
// it was written with, so the integer 3 can be read as the float 3.0.
TEST_F(SettingsTest, MissingOrUnfittingValuesGiveTheDefault) {
    settings()->setStringForKey("word", "abc");
    settings()->setStringForKey("partly", "12abc");
    settings()->setStringForKey("huge", "99999999999");
    settings()->setIntegerForKey("whole", 3);
    EXPECT_EQ(settings()->getIntegerForKey("absent", 5), 5);
    EXPECT_EQ(settings()->getIntegerForKey("word", 5), 5);
    EXPECT_EQ(settings()->getIntegerForKey("partly", 5), 5);
    EXPECT_EQ(settings()->getIntegerForKey("huge", 5), 5);
    EXPECT_EQ(settings()->getFloatForKey("word", 1.5f), 1.5f);
    EXPECT_TRUE(settings()->getBoolForKey("word", true));
    EXPECT_EQ(settings()->getStringForKey("absent", "fallback"), "fallback");
    EXPECT_EQ(settings()->getFloatForKey("whole", 0.0f), 3.0f);
}

TEST_F(SettingsTest, DeletedValuesStayDeleted) {
    settings()->setIntegerForKey("kept", 1);
    settings()->setIntegerForKey("gone", 2);
    // Deleting has to reach the file too, or the value would return on reopening.
    ASSERT_TRUE(settings()->deleteValueForKey("gone"));
    reopen();
    EXPECT_EQ(settings()->getIntegerForKey("kept", 0), 1);
    EXPECT_EQ(settings()->getIntegerForKey("gone", 0), 0);
}

// Any damage discards the whole file: both keys fall back to their defaults even where only one
// value was touched, so a partly read file never mixes with defaults.
TEST_F(SettingsTest, DamagedFileIsReportedTreatedAsEmptyAndReplaced) {
    settings()->setStringForKey("account", "12345");
    settings()->setBoolForKey("isFirstShowDisclaimer", false);
    const std::string good = testsupport::readFile(file());
    // Changes one bit and keeps the length: the '1' of "12345", 0x31, becomes 0x11. Such damage
    // leaves the line structure intact, so only a check over the content can notice it.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] ^= 0x20;
        return bytes;
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Searches for the footer run from the end of the file, so an earlier "end " in the data would
    // not be mistaken for it.
    const Case cases[] = {
        {"empty", ""},
        {"cut in half", good.substr(0, good.size() / 2)},
        {"last byte lost", good.substr(0, good.size() - 1)},
        {"footer lost", good.substr(0, good.rfind("end "))},
        {"value altered", flipped(good.find("12345"))},
        {"footer count altered", flipped(good.rfind("end ") + 4)},
        {"garbage", "\x89PNG\r\n\x1a\n not settings at all"},
        {"extra line after footer", good + "sneaky=1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::writeFile(file(), c.bytes);
        // Capturing has to start before reopen(), which is where the damage is reported.
        testsupport::LogCapture log;
        reopen();
        EXPECT_EQ(settings()->getStringForKey("account", "none"), "none");
        EXPECT_TRUE(settings()->getBoolForKey("isFirstShowDisclaimer", true));
        EXPECT_TRUE(log.contains("damaged")) << "no report in the log";

        // The first save after the damage writes a complete, valid file holding only the new
        // entry, with nothing carried over from the damaged one.
        ASSERT_TRUE(settings()->setIntegerForKey("after", 9));
        engine::SettingsMap stored;
        ASSERT_TRUE(engine::decodeSettings(testsupport::readFile(file()), stored));
        EXPECT_EQ(stored, (engine::SettingsMap{{"after", "9"}}));
        testsupport::writeFile(file(), good);
    }
}

TEST_F(SettingsTest, ProcessKilledBeforeTheRenameLeavesThePreviousFile) {
    ASSERT_TRUE(settings()->setStringForKey("account", "before"));
    const std::string before = testsupport::readFile(file());

    // The child inherits the open settings and saves over them, while the parent only inspects the
    // folder afterwards.
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Set in the child only, so the parent's later saves go through. SIGKILL cannot be caught,
        // so no cleanup runs, much as in a sudden loss of the process.
        engine::setAtomicWriteBeforeRenameHook([] { ::raise(SIGKILL); });
        settings()->setStringForKey("account", "after, never renamed");
        ::_exit(0);  // reaching this means the hook did not run
    }
    int status = 0;
    // Waiting also makes sure that the child is gone before the folder is examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child was not killed";

    // The complete new content sits in a temporary file; the settings file is untouched.
    ASSERT_EQ(leftovers().size(), 1u);
    EXPECT_EQ(testsupport::readFile(file()), before);
    reopen();
    EXPECT_EQ(settings()->getStringForKey("account"), "before");
    EXPECT_TRUE(leftovers().empty());  // cleaned when the settings were read again
    ASSERT_TRUE(settings()->setStringForKey("account", "next"));
    reopen();
    EXPECT_EQ(settings()->getStringForKey("account"), "next");
}

TEST_F(SettingsTest, LeftoverTemporaryFromAnInterruptedWriteIsIgnored) {
    ASSERT_TRUE(settings()->setIntegerForKey("score", 10));
    // Here the prefix is built from the full path, so the file lands beside the settings. Its text
    // stops after one entry, and its score of 99 differs from the saved 10, so reading it by
    // mistake would show.
    testsupport::writeFile(engine::atomicTemporaryPrefix(file().string()) + "4242-0",
                           "tavuan-settings 1\nscore=99");
    reopen();
    EXPECT_EQ(settings()->getIntegerForKey("score"), 10);
    EXPECT_TRUE(leftovers().empty());
}

// A plain file in place of the folder makes saving fail even for a user whom file permissions
// would not stop. The setter returns false, yet the value stays readable from memory.
TEST_F(SettingsTest, UnwritableFolderIsReportedAndTheValueKeptForThisRun) {
    fs::path blocked = temp_ / "blocked";
    testsupport::writeFile(blocked, "a file where the folder should be");
    settings()->setDirectory(blocked.string());
    testsupport::LogCapture log;
    EXPECT_FALSE(settings()->setIntegerForKey("volume", 3));
    EXPECT_TRUE(log.contains("settings not saved"));
    EXPECT_EQ(settings()->getIntegerForKey("volume"), 3);
}

}  // namespace
