/*
 * Runs the file utilities against real files in a temporary folder, covering name lookup,
 * whole-file reads and writes, directories and the reset to defaults. The utilities are a
 * process-wide singleton, so the fixture resets them before and after a test, and SetUp points the
 * resource root at a fresh "res" folder inside the temporary one. put() writes below that root,
 * while paths built from temp_ directly lie outside it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/system/FileUtils.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using engine::FileUtils;

class FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset has to come before the root is set, since it would put the default root back.
        files()->reset();
        root_ = temp_.path() / "res";
        fs::create_directories(root_);
        files()->setDefaultResourceRootPath(root_.string());
    }
    void TearDown() override { files()->reset(); }

    static FileUtils* files() { return FileUtils::getInstance(); }
    void put(const std::string& relative, const std::string& bytes = "x") {
        testsupport::writeFile(root_ / relative, bytes);
    }
    std::string inRoot(const std::string& relative) const { return (root_ / relative).string(); }

    testsupport::TempDir temp_;
    fs::path root_;
};

TEST_F(FilesTest, SearchPathsResolveInOrderThenTheRoot) {
    put("first/shared.txt");
    put("second/shared.txt");
    put("second/only-second.txt");
    put("root-only.txt");
    put("shared.txt");
    testsupport::writeFile(temp_ / "outside/elsewhere.txt", "x");

    // Two relative entries, which are resolved against the resource root, and an absolute one that
    // lies outside it.
    files()->setSearchPaths({"first", "second", (temp_ / "outside").string()});
    struct Case {
        const char* name;
        std::string expected;
    };
    // shared.txt exists in three places and the earliest search path wins; root-only.txt shows
    // that the root is tried after the search paths. "first/shared.txt" is found from the root, as
    // no search path has a "first" folder. An empty expected path stands for not found.
    const Case cases[] = {
        {"shared.txt", inRoot("first/shared.txt")},
        {"only-second.txt", inRoot("second/only-second.txt")},
        {"root-only.txt", inRoot("root-only.txt")},
        {"elsewhere.txt", (temp_ / "outside/elsewhere.txt").string()},
        {"first/shared.txt", inRoot("first/shared.txt")},
        {"missing.txt", ""},
        {"first", ""},  // a directory is not a file
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(files()->fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files()->isFileExist(c.name), !c.expected.empty()) << c.name;
    }

    // The flag asks for the front of the list. Had the existing entry been moved there, shared.txt
    // would now come from "second".
    files()->addSearchPath("second", true);  // already present: stays where it was
    EXPECT_EQ(files()->fullPathForFilename("shared.txt"), inRoot("first/shared.txt"));
    files()->setSearchPaths({"second"});
    files()->addSearchPath("first", true);
    // Relative search paths are handed back as absolute ones below the root, with a slash at the
    // end.
    EXPECT_EQ(files()->getSearchPaths(),
              (std::vector<std::string>{inRoot("first") + "/", inRoot("second") + "/"}));
    EXPECT_EQ(files()->fullPathForFilename("shared.txt"), inRoot("first/shared.txt"));
}

TEST_F(FilesTest, AbsoluteNamesAreTakenAsTheyAre) {
    put("abs.txt");
    EXPECT_EQ(files()->fullPathForFilename(inRoot("abs.txt")), inRoot("abs.txt"));
    EXPECT_EQ(files()->fullPathForFilename(inRoot("nope.txt")), "");
}

TEST_F(FilesTest, WritableDirectoryIsCreatedWhenMissing) {
    fs::path wanted = temp_ / "data" / "nested";
    files()->setWritablePath(wanted.string());
    std::string path = files()->getWritablePath();
    EXPECT_EQ(path, wanted.string() + "/");
    EXPECT_TRUE(fs::is_directory(wanted));
}

TEST_F(FilesTest, WritesReplaceWholeFilesAndReadBackExactly) {
    const std::string target = (temp_ / "out.bin").string();
    // The explicit length of 15 keeps the bytes after the embedded nul, which a plain literal
    // would lose. The contents shrink from 15 to 7 to 0 bytes, so a write that failed to cut off
    // the old tail would show up in the next read.
    const std::string contents[] = {
        std::string("with\0nul\xff bytes", 15),
        "shorter",
        "",
    };
    for (const auto& bytes : contents) {
        ASSERT_TRUE(files()->writeStringToFile(bytes, target));
        std::string read;
        EXPECT_TRUE(files()->readFile(target, read));
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(files()->getStringFromFile(target), bytes);
        EXPECT_EQ(files()->getDataFromFile(target), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    }
    // After this write the temporary folder must hold two entries: the "res" root made by SetUp
    // and out.bin.
    std::vector<uint8_t> data = {0, 1, 2, 250};
    ASSERT_TRUE(files()->writeDataToFile(data, target));
    EXPECT_EQ(files()->getDataFromFile(target), data);
    // Only the target is left: no temporary file survives a successful write.
    EXPECT_EQ(std::distance(fs::directory_iterator(temp_.path()), fs::directory_iterator()), 2);
}

TEST_F(FilesTest, MissingFilesReadAsEmptyAndWritesIntoMissingFoldersFail) {
    // Starts non-empty to show that a failed read clears the output string instead of leaving the
    // old text in it.
    std::string read = "stale";
    EXPECT_FALSE(files()->readFile("nothing-here.txt", read));
    EXPECT_EQ(read, "");
    EXPECT_TRUE(files()->getDataFromFile("nothing-here.txt").empty());

    // The capture has to exist before the failing write, whose log message it collects. The write
    // does not create the missing parent folders.
    testsupport::LogCapture log;
    EXPECT_FALSE(files()->writeStringToFile("x", (temp_ / "no/such/dir/f.txt").string()));
    EXPECT_TRUE(log.contains("file write failed"));
}

TEST_F(FilesTest, RemoveAndCreateDirectory) {
    fs::path nested = temp_ / "a" / "b" / "c";
    EXPECT_TRUE(files()->createDirectory(nested.string()));
    EXPECT_TRUE(files()->isDirectoryExist(nested.string()));
    EXPECT_TRUE(files()->createDirectory(nested.string()));  // already there is fine

    std::string file = (nested / "f.txt").string();
    ASSERT_TRUE(files()->writeStringToFile("x", file));
    EXPECT_TRUE(files()->removeFile(file));
    EXPECT_FALSE(fs::exists(file));
    // The file is already gone, so removing it again reports false.
    EXPECT_FALSE(files()->removeFile(file));
}

TEST_F(FilesTest, ResetReturnsToTheDefaults) {
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may overwrite or free the storage that getenv returned. The pointer
    // itself is later only compared with null, which tells an unset variable from one set to an
    // empty string.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", temp_.str().c_str(), 1);
    // Search paths and writable path are moved away from their defaults first, so that the checks
    // after reset() can tell that it restored them.
    files()->setSearchPaths({"first"});
    files()->setWritablePath((temp_ / "w").string());
    files()->reset();
    EXPECT_TRUE(files()->getSearchPaths().empty());
    EXPECT_EQ(files()->getDefaultResourceRootPath(), fs::current_path().string() + "/");
    EXPECT_EQ(files()->getWritablePath(), temp_.str() + "/tavuan-mahjong/");
    if (previous) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
