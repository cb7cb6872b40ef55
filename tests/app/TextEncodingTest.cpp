/*
 * Checks the conversions between GBK and UTF-8, which write into a buffer given by the caller and
 * report success as a bool. The main test is a table that compares the whole buffer, not just the
 * text, so it also covers what is left after a failure. The other tests cover calls refused before
 * anything is written: a source that is too long and an unknown character set.
 */
#include "app/TextEncoding.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/TestSupport.h"

namespace {

// GBK bytes of a few texts, as the servers send them.
const std::string kGbkMaJiang = "\xC2\xE9\xBD\xAB";  // 麻将
const std::string kGbkZhongWen = "\xD6\xD0\xCE\xC4";  // 中文
// Characters of names that GBK has and GB2312 does not (the last one's second byte is below 0xA1).
const std::string kGbkBeyondGb2312 = "\x86\xB4\x88\xD2\xE9\x46";  // 喆堃镕

// One conversion with its expected result. The source is a std::string with a separate length
// because some sources contain zero bytes.
struct ConversionCase {
    const char* name;
    bool toUtf8;  // GBKToUTF8, else UTF8ToGBK
    std::string source;
    size_t sourceLength;
    size_t capacity;
    bool ok;
    std::string output;  // the whole buffer afterwards (it starts zeroed)
};

// Fills the text with zeros up to the buffer size. The size must not be smaller than the text,
// since the unsigned subtraction would wrap to a huge count.
std::string padded(const std::string& text, size_t size) { return text + std::string(size - text.size(), '\0'); }

TEST(TextEncoding, ConversionsBetweenGbkAndUtf8) {
    // The two 中文 rows show the limits of the buffer. The text needs six UTF-8 bytes: with a
    // capacity of 6 the call succeeds, but the terminator replaces the last byte and five remain.
    // With a capacity of 4 only the first character fits, and the call fails with that character
    // kept.
    const std::vector<ConversionCase> cases = {
        {"name field with trailing zeros", true, padded(kGbkMaJiang + "ab", 32), 32, 64, true,
         padded("麻将ab", 64)},
        {"plain ascii", true, "Player1", 7, 16, true, padded("Player1", 16)},
        {"text stops at its first zero byte", true, kGbkZhongWen + std::string("\0\xC2\xE9", 3), 7, 16, true,
         padded("中文", 16)},
        {"exactly full output loses its last byte", true, kGbkZhongWen, 4, 6, true,
         std::string("中文").substr(0, 5) + '\0'},
        {"output too small", true, kGbkZhongWen, 4, 4, false, std::string("中", 3) + '\0'},
        {"byte sequence outside the set keeps the head", true, "A\xFF\xFF", 3, 8, false, padded("A", 8)},
        {"utf-8 to gbk", false, "麻将", 6, 16, true, padded(kGbkMaJiang, 16)},
        {"gbk beyond gb2312", true, kGbkBeyondGb2312 + "x", 7, 16, true, padded("喆堃镕x", 16)},
        {"utf-8 beyond gb2312 to gbk", false, "喆堃镕", 9, 16, true, padded(kGbkBeyondGb2312, 16)},
        {"character outside gbk", false, "a\xF0\x9F\x98\x80", 5, 16, false, padded("a", 16)},
        {"empty source", true, "", 0, 4, true, padded("", 4)},
    };
    for (const auto& c : cases) {
        std::string buffer(c.capacity, '\0');
        const bool ok = c.toUtf8 ? GBKToUTF8(c.source.data(), c.sourceLength, buffer.data(), buffer.size())
                                 : UTF8ToGBK(c.source.data(), c.sourceLength, buffer.data(), buffer.size());
        EXPECT_EQ(ok, c.ok) << c.name;
        // Comparing std::string objects covers the full capacity, including the zeros, so a stray
        // byte after the terminator is noticed.
        EXPECT_EQ(buffer, c.output) << c.name;
    }
}

TEST(TextEncoding, MoreThan1024SourceBytesAreRefusedWithoutTouchingTheOutput) {
    const std::string source(1025, 'a');
    for (bool toUtf8 : {true, false}) {
        testsupport::LogCapture log;
        // The buffer is filled with a visible character, so even a single terminator written by a
        // refused call would show.
        std::string buffer(2048, '#');
        const bool ok = toUtf8 ? GBKToUTF8(source.data(), source.size(), buffer.data(), buffer.size())
                               : UTF8ToGBK(source.data(), source.size(), buffer.data(), buffer.size());
        EXPECT_FALSE(ok);
        EXPECT_EQ(buffer, std::string(2048, '#'));
        EXPECT_TRUE(log.contains("convertLen > 1024"));
    }
    // 1024 bytes are still accepted, which sets the limit exactly between this source and the one
    // above. The output has room to spare, so only the source length matters.
    std::string exact(1024, 'b');
    std::string out(2048, '\0');
    EXPECT_TRUE(GBKToUTF8(exact.data(), exact.size(), out.data(), out.size()));
    EXPECT_EQ(std::string(out.c_str()), exact);
}

// The unknown name is tried in each of the two character set arguments. Either one must fail
// before the first byte is written.
TEST(TextEncoding, IconvConvertWithAnUnknownSetLeavesTheOutput) {
    std::string buffer(8, '#');
    EXPECT_FALSE(iconv_convert("ab", 2, "no-such-set", buffer.data(), buffer.size(), "utf-8"));
    EXPECT_EQ(buffer, std::string(8, '#'));
    EXPECT_FALSE(iconv_convert("ab", 2, "utf-8", buffer.data(), buffer.size(), "no-such-set"));
    EXPECT_EQ(buffer, std::string(8, '#'));
}

}  // namespace
