// The executables we ship, read back from the built ELF files with readelf: hardened as
// cmake/Hardening.cmake asks (stack protector, fortified calls, full RELRO, immediate binding),
// and the server without the client's outside libraries.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

// Runs readelf on built executables and turns its text into facts that the tests can check.
// readElf makes three passes over a file (program headers, dynamic section, dynamic symbols) and
// gathers the results in one ElfFacts, whose flags stay false until a matching line is found.
// Tests must therefore look at read first: without it, a file that readelf could not open would
// look like one without hardening.
struct ElfFacts {
    bool read = false;
    bool relro = false;
    bool bindNow = false;
    std::set<std::string> importedSymbols;
    std::vector<std::string> neededLibraries;
};

ElfFacts readElf(const std::filesystem::path& file) {
    ElfFacts facts;
    const std::string quoted = "'" + file.string() + "'";
    auto segments = testsupport::runCommand("readelf -lW " + quoted + " 2>&1");
    auto dynamic = testsupport::runCommand("readelf -dW " + quoted + " 2>&1");
    auto symbols = testsupport::runCommand("readelf --dyn-syms -W " + quoted + " 2>&1");
    facts.read = segments.exitCode == 0 && dynamic.exitCode == 0 && symbols.exitCode == 0;
    for (const auto& line : segments.lines) {
        if (line.find("GNU_RELRO") != std::string::npos) facts.relro = true;
    }
    // Either tag is enough, because a linker may record immediate binding in FLAGS, in FLAGS_1 or
    // in both.
    for (const auto& line : dynamic.lines) {
        // "(FLAGS) BIND_NOW" or "(FLAGS_1) Flags: NOW ..."
        if ((line.find("(FLAGS)") != std::string::npos && line.find("BIND_NOW") != std::string::npos) ||
            (line.find("(FLAGS_1)") != std::string::npos && line.find(" NOW") != std::string::npos)) {
            facts.bindNow = true;
        }
        size_t open = line.find("(NEEDED)");
        if (open != std::string::npos) {
            // Takes the text between the brackets: "[libm.so.6]" gives "libm.so.6". Without a '[',
            // begin is npos, the search for ']' fails too, and the line is passed over.
            size_t begin = line.find('[', open);
            size_t end = line.find(']', begin);
            if (begin != std::string::npos && end != std::string::npos) {
                facts.neededLibraries.push_back(line.substr(begin + 1, end - begin - 1));
            }
        }
    }
    for (const auto& line : symbols.lines) {
        // "  12: 0000000000000000  0 FUNC GLOBAL DEFAULT UND __stack_chk_fail@GLIBC_2.4 (3)"
        if (line.find(" UND ") == std::string::npos) continue;
        size_t name = line.find_last_of(' ', line.find('@')) + 1;
        facts.importedSymbols.insert(line.substr(name, line.find('@') - name));
    }
    return facts;
}

std::filesystem::path app(const std::string& name) { return std::filesystem::path(TAVUAN_BINARY_DIR) / "apps" / name; }

// The desktop runner is checked once it is built.
std::vector<std::string> shippedExecutables() {
    // These three are named whether or not they exist, so a missing one fails the test at the read
    // check instead of dropping out.
    std::vector<std::string> names = {"tavuan-server", "tavuan-cli", "tavuan-layout-view"};
    if (std::filesystem::exists(app("tavuan"))) names.push_back("tavuan");
    return names;
}

TEST(Hardening, ShippedExecutablesHaveStackProtectorFortifyRelroAndBindNow) {
    if (!TAVUAN_HARDENED) GTEST_SKIP() << "this build has no hardening (sanitizers, or TAVUAN_HARDEN off)";
    for (const auto& name : shippedExecutables()) {
        SCOPED_TRACE(name);
        ElfFacts facts = readElf(app(name));
        ASSERT_TRUE(facts.read) << "readelf could not read " << app(name);
        EXPECT_TRUE(facts.relro);
        EXPECT_TRUE(facts.bindNow);
        EXPECT_EQ(facts.importedSymbols.count("__stack_chk_fail"), 1u);
        size_t fortified = 0;
        for (const auto& symbol : facts.importedSymbols) {
            // Matches names such as "__memcpy_chk". The length test comes first: it keeps size() -
            // 4 from wrapping on short names and demands at least one character between "__" and
            // "_chk". "__stack_chk_fail" has another ending and is not counted.
            if (symbol.size() > 6 && symbol.rfind("__", 0) == 0 && symbol.compare(symbol.size() - 4, 4, "_chk") == 0) {
                ++fortified;
            }
        }
        EXPECT_GT(fortified, 0u) << "no fortified C library call (__*_chk) is imported";
    }
}

TEST(Hardening, ServerLinksNeitherSdlNorCurl) {
    ElfFacts facts = readElf(app("tavuan-server"));
    ASSERT_TRUE(facts.read);
    // With an empty list the loop below would pass without having checked anything.
    ASSERT_FALSE(facts.neededLibraries.empty());
    for (const auto& library : facts.neededLibraries) {
        EXPECT_EQ(library.find("SDL"), std::string::npos) << library;
        EXPECT_EQ(library.find("curl"), std::string::npos) << library;
    }
}

}  // namespace
