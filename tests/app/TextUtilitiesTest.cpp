/*
 * Checks the free functions that handle text, together with those for the local time and random
 * numbers. Most tests are tables of inputs and expected results, with the odd ends included: empty
 * texts, separators that are absent or empty, and broken UTF-8. The XML escaping is also checked
 * by reading its output back with tinyxml2. Time and random values cannot be fixed in advance, so
 * those tests check the format, the range, and the date read around the call.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <ctime>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/Random.h"
#include "app/StringUtil.h"
#include "app/SysTime.h"
#include "app/Utf8Text.h"
#include "app/XmlText.h"

namespace {

using Strings = std::vector<std::string>;

// A carriage return must become &#13; because XML readers turn a raw one into a line feed.
// Existing entities are escaped again, so &amp; comes back as the same five characters.
TEST(XmlText, EscapesMarkupAndKeepsWhatXmlCanCarry) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain 123", "plain 123"},
        {"&", "&amp;"},
        {"<tag>", "&lt;tag&gt;"},
        {"\"'", "&quot;&apos;"},
        {"&amp;", "&amp;amp;"},
        {"汉字&", "汉字&amp;"},
        {"a\r\nb\tc", "a&#13;\nb\tc"},
        {std::string("x\x01\x1fy\0z", 7), "xyz"},  // XML 1.0 has no way to write these
        {"", ""},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(xmlEscaped(in), out) << in;
}

TEST(XmlText, AnXmlReaderGetsTheSameTextBack) {
    for (const std::string text : {"a & b < c > d", "\"quoted\" 'single'", "line\r\nnext\rlast", "喆 堃 镕"}) {
        // The text is used both as an attribute and as element content, so the quotes matter as
        // well as the angle brackets.
        const std::string xml = "<r a=\"" + xmlEscaped(text) + "\">" + xmlEscaped(text) + "</r>";
        tinyxml2::XMLDocument doc;
        ASSERT_EQ(doc.Parse(xml.c_str()), tinyxml2::XML_SUCCESS) << xml;
        EXPECT_STREQ(doc.RootElement()->GetText(), text.c_str());
        EXPECT_STREQ(doc.RootElement()->Attribute("a"), text.c_str());
    }
}

TEST(Utf8Text, SubTextForBudget) {
    struct Case {
        std::string text;
        int budget;
        std::string expected;
    };
    // In the notes, b is the number of bytes and n the number of characters. The rows fit a limit
    // of budget - 4 + (b - n), never above the budget. For "x中y" with budget 4, b is 5 and n is 3,
    // so the limit is 2. 中 starts at byte 1, before the limit, and is kept whole; y starts at byte
    // 4 and is dropped. Eight plain letters with budget 9 get limit 5, so they are cut.
    const std::vector<Case> cases = {
        {"abcdefghijk", 9, "abcde..."},
        {"天地玄黄", 9, "天地玄..."},
        {"天地玄", 9, "天地玄"},
        {"abc", 3, "abc"},
        {"", 0, ""},
        {"abcdefgh", 9, "abcde..."},          // one-byte characters only: limit 5
        {"ab\xC3\xA9" "cd", 5, "ab..."},        // n = b - 1: limit 2
        {"ab中cdefg", 8, "ab中c..."},          // n = b - 2: limit 6
        {"x中y", 4, "x中..."},                 // n = b - 2: limit 2
        {"\xF0\x9F\x98\x80" "ab", 5, "\xF0\x9F\x98\x80..."},  // n = b - 3: limit 4
        {"中文名字很长abc", 12, "中文名字..."},  // n < b - 3: limit is the budget
        {"ab", 1, "ab"},                       // negative limit keeps the text
    };
    for (const auto& c : cases) {
        EXPECT_EQ(subTextStringForLenUTF8(c.text, c.budget), c.expected) << c.text << " / " << c.budget;
    }
}

// The first byte alone decides how many bytes a piece takes: 0xE4 asks for three, 0xF0 for four
// and 0xFE for seven. If the text ends earlier, the piece is whatever remains.
TEST(Utf8Text, ParseSplitsByLeadByte) {
    EXPECT_EQ(parseTextStringUTF8("a中b"), (Strings{"a", "中", "b"}));
    EXPECT_EQ(parseTextStringUTF8(std::string("a\xE4\xB8", 3)), (Strings{"a", std::string("\xE4\xB8", 2)}));
    EXPECT_EQ(parseTextStringUTF8("\xF0\x9F\x98\x80z"), (Strings{"\xF0\x9F\x98\x80", "z"}));
    // A stray continuation byte counts as a two-byte lead; nothing is validated.
    EXPECT_EQ(parseTextStringUTF8("\x80zq"), (Strings{"\x80z", "q"}));
    EXPECT_EQ(parseTextStringUTF8("\xFE" "abcdefgh"), (Strings{"\xFE" "abcdef", "g", "h"}));
    EXPECT_TRUE(parseTextStringUTF8("").empty());
}

// A separator found n times gives n + 1 pieces, empty ones included, so "a." gives two and an
// empty text gives one. An empty separator leaves the text whole. Lengths are respected, so zero
// bytes count as ordinary characters.
TEST(StringUtil, SplitBySeparator) {
    struct Case {
        std::string text, separator;
        Strings pieces;
    };
    const std::vector<Case> cases = {
        {"192.168.1.20", ".", {"192", "168", "1", "20"}},
        {"a..b", ".", {"a", "", "b"}},
        {"a.", ".", {"a", ""}},
        {"", ".", {""}},
        {"no separator", ".", {"no separator"}},
        {"a::b::c", "::", {"a", "b", "c"}},
        {"abc", "", {"abc"}},
        {std::string("a\0", 2), std::string("\0\0", 2), {std::string("a\0", 2)}},  // no separator inside
        {"abab", "abab", {"", ""}},
    };
    for (const auto& c : cases) EXPECT_EQ(stdStringSplit(c.text, c.separator), c.pieces) << c.text;
}

// Cutting keeps what precedes the separator, or the whole text when there is none. The lone byte
// 0x80 counts as Chinese, so the check looks at byte values and does not decode characters.
TEST(StringUtil, FindCutAndClassify) {
    EXPECT_EQ(SubStrByOtherStr("http://127.0.0.1:7610/page?x=1&y=2", "?"), "http://127.0.0.1:7610/page");
    EXPECT_EQ(SubStrByOtherStr("http://127.0.0.1/page", "?"), "http://127.0.0.1/page");
    EXPECT_TRUE(isFindStrByOtherStr("roomid=123456", "roomid="));
    EXPECT_FALSE(isFindStrByOtherStr("room", "roomid="));
    EXPECT_FALSE(CheckIsHaveChinese("ABC123xyz"));
    EXPECT_TRUE(CheckIsHaveChinese("AB中"));
    EXPECT_TRUE(CheckIsHaveChinese("\x80"));
    EXPECT_FALSE(CheckIsHaveChinese(""));
    EXPECT_EQ(intToString(-42), "-42");
    EXPECT_EQ(intToString(0), "0");
}

// Formats the local date independently of the tested function. The buffer holds 32 bytes, enough
// for the ten-character dates asked for here.
std::string today(const char* format) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, format, &local);
    return text;
}

TEST(SysTime, LocalTimeTexts) {
    // The date is read before and after the calls. If the two differ, midnight passed in between
    // and the exact comparison is skipped, while the formats are checked either way.
    const std::string before = today("%Y-%m-%d");
    const std::string withTime = getCurSysTimeOfFormat(1);
    const std::string dateOnly = getCurSysTimeOfFormat(0);
    const std::string after = today("%Y-%m-%d");
    EXPECT_TRUE(std::regex_match(withTime, std::regex(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d)"))) << withTime;
    EXPECT_TRUE(std::regex_match(dateOnly, std::regex(R"(\d{4}/\d\d/\d\d)"))) << dateOnly;
    if (before == after) {  // not across midnight
        EXPECT_EQ(withTime.substr(0, 10), before);
        EXPECT_EQ(dateOnly, today("%Y/%m/%d"));
    }
}

// The upper bound is exclusive, and a bound of 0 must give 0. Two hundred draws from six values
// make it practically impossible for a working generator to repeat a single number throughout.
TEST(Random, StaysInRange) {
    EXPECT_EQ(GetRandom(0), 0);
    EXPECT_EQ(GetRandom(1), 0);
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
        const int value = GetRandom(6);
        ASSERT_GE(value, 0);
        ASSERT_LT(value, 6);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 1u);
}

}  // namespace
