// The layering check: the table's reading and the scan of a small tree with known faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestSupport.h"
#include "tools/layercheck/IncludeScan.h"
#include "tools/layercheck/LayerTable.h"

namespace {

using layercheck::LayerTable;

// Covers both kinds of parent: "engine" has listed subfolders but no row of its own, while "net"
// has a row and a listed subfolder. The folder and permission tests below depend on that
// difference.
const char* const kTable =
    "# comment\n"
    "engine/core:\n"
    "engine/scene: engine/core\n"
    "net: engine\n"
    "net/protocol: net engine/core\n"
    "server: engine/core net\n";

// Parses the sample table anew for each caller. If parsing fails, the test is marked failed with
// the parser's message, and the empty table returned instead lets it run on without reading an
// empty optional.
LayerTable table() {
    std::string error;
    auto parsed = LayerTable::parse(kTable, error);
    EXPECT_TRUE(parsed) << error;
    return parsed.value_or(LayerTable{});
}

TEST(LayerTable, RefusesMalformedTables) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"engine/core\n", "line 1: expected 'folder: allowed folder...'"},
        {"a:\n\nEngine: a\n", "line 3: expected"},
        {"/abs: a\na:\n", "line 1: expected"},
        {"a:\nb: a\na: b\n", "line 3: folder 'a' is listed twice"},
        {"a: b\nc/d: a\n", "line 1: 'a' allows 'b', which is no listed folder"},
        {"c/d:\na: c/e\n", "line 2: 'a' allows 'c/e'"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(LayerTable::parse(c.text, error)) << c.text;
        // A substring match lets a case give just the start of the message.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

// A path goes to the deepest listed folder above it, matched by whole path parts. The top folders
// are the first parts of the rows without repeats, so "engine" appears although it has no row.
TEST(LayerTable, PathsBelongToTheLongestListedFolder) {
    const LayerTable t = table();
    EXPECT_EQ(t.folderOf("net/protocol/room/Room.h"), "net/protocol");
    EXPECT_EQ(t.folderOf("net/Socket.cpp"), "net");
    EXPECT_EQ(t.folderOf("engine/core/Log.h"), "engine/core");
    EXPECT_EQ(t.folderOf("engine/ui/Button.h"), "");  // engine itself is not listed
    EXPECT_EQ(t.folderOf("network/Socket.h"), "");    // a prefix of the name is not the folder
    EXPECT_EQ(t.topFolders(), (std::vector<std::string>{"engine", "net", "server"}));
}

// A folder may include from itself without naming itself in its row, and a folder without a row
// may include nothing listed here. Permissions are not passed on: "server" allows "net", yet gains
// nothing from what the table grants "net/protocol".
TEST(LayerTable, AllowedNamesCoverUnlistedSubtreesOnly) {
    const LayerTable t = table();
    struct Case {
        const char* from;
        const char* to;
        bool allowed;
    };
    const Case cases[] = {
        {"net", "net", true},
        {"net", "engine/core", true},          // "engine" is not listed: it stands for engine/...
        {"net", "engine/scene", true},
        {"net/protocol", "net", true},
        {"net/protocol", "engine/scene", false},
        {"server", "net", true},
        {"server", "net/protocol", false},     // "net" is listed: only net itself
        {"engine/core", "engine/scene", false},
        {"engine/scene", "engine/core", true},
        {"unknown", "engine/core", false},
    };
    for (const auto& c : cases) EXPECT_EQ(t.allows(c.from, c.to), c.allowed) << c.from << " -> " << c.to;
}

TEST(IncludeScan, NamesFileLineAndArrowOfEveryFault) {
    testsupport::TempDir root;
    testsupport::writeFile(root / "engine/core/Log.h", "#pragma once\n");
    testsupport::writeFile(root / "engine/scene/Node.cpp",
                           "#include \"engine/core/Log.h\"\n"
                           "#include \"engine/scene/Node.h\"\n"
                           "#include <vector>\n");
    testsupport::writeFile(root / "net/protocol/Room.cpp",
                           "// #include \"engine/scene/Node.h\" in a comment at the line start is not an include\n"
                           "#include \"net/Socket.h\"\n"
                           "  #  include \"engine/scene/Node.h\"\n"
                           "#include \"httplib.h\"\n"
                           "#include \"rapidjson/document.h\"\n");
    // Both lines are faults of different kinds: the first target has a row that "server" does not
    // allow, the second lies under the top folder "engine" but has no row.
    testsupport::writeFile(root / "server/Main.cpp",
                           "#include \"net/protocol/Room.h\"\n"
                           "#include \"engine/ui/Button.h\"\n");
    // A source in an unlisted folder gives one fault for the file, without a line number, and none
    // for its include.
    testsupport::writeFile(root / "engine/ui/Button.cpp", "#include \"engine/core/Log.h\"\n");
    testsupport::writeFile(root / "server/notes.txt", "#include \"net/protocol/Room.h\"\n");

    const auto result = layercheck::scanSources(root.path(), table());
    std::vector<std::string> faults;
    for (const auto& fault : result.faults) faults.push_back(layercheck::describe(fault));
    // The order is compared too: engine/ui/Button.cpp is written after server/Main.cpp but must be
    // reported first.
    EXPECT_EQ(faults, (std::vector<std::string>{
                          "engine/ui/Button.cpp: its folder engine/ui is not in the table",
                          "net/protocol/Room.cpp:3: includes \"engine/scene/Node.h\": net/protocol -> engine/scene is not allowed",
                          "server/Main.cpp:1: includes \"net/protocol/Room.h\": server -> net/protocol is not allowed",
                          "server/Main.cpp:2: includes \"engine/ui/Button.h\", whose folder is not in the table",
                      }));
    // The five are Log.h, Node.cpp, Room.cpp, Main.cpp and Button.cpp; notes.txt is not scanned,
    // so its include raises no fault either.
    EXPECT_EQ(result.files, 5);
    EXPECT_EQ(result.crossingIncludes, 5);
}

TEST(IncludeScan, CleanTreeHasNoFaults) {
    testsupport::TempDir root;
    testsupport::writeFile(root / "engine/scene/Node.cpp", "#include \"engine/core/Log.h\"\n");
    testsupport::writeFile(root / "net/Socket.cpp", "#include \"engine/scene/Node.h\"\n#include \"net/Socket.h\"\n");
    const auto result = layercheck::scanSources(root.path(), table());
    EXPECT_TRUE(result.faults.empty());
    EXPECT_EQ(result.crossingIncludes, 2);
}

}  // namespace
