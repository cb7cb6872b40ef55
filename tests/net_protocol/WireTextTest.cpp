// Texts in fixed fields: GBK in, UTF-8 out, never read past the field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "net/protocol/records/WireText.h"

namespace {

struct Field {
    const char* name;
    std::string bytes;  // field content; the field is exactly this wide
    std::string expected;
};

TEST(WireText, GbkFieldsConvertToUtf8UpToTheFirstZeroOrTheFieldEnd) {
    const Field cases[] = {
        {"name with trailing zeros", std::string("\xD3\xCE\xBF\xCD\0\0\0\0", 8), "游客"},
        {"full field without terminator", "\xD3\xCE\xBF\xCD", "游客"},
        {"ascii stays ascii", std::string("host-1\0\0", 8), "host-1"},
        {"name with characters beyond gb2312", std::string("\x86\xB4\x88\xD2\xE9\x46\0\0", 8), "喆堃镕"},
        {"undefined byte ends the text", std::string("AB\xFF" "CD\0", 6), "AB"},
        {"character cut by the field end", "AB\xD3", "AB"},
        {"empty field", std::string(4, '\0'), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(protocol::gbkFieldToUtf8(c.bytes.data(), c.bytes.size()), c.expected) << c.name;
    }
}

TEST(WireText, ATextFilledToItsLastByteIsNotReadIntoTheNextField) {
    struct {
        char first[4];
        char second[4];
    } record;
    std::memcpy(record.first, "abcd", 4);
    std::memcpy(record.second, "efg", 4);
    EXPECT_EQ(protocol::gbkFieldToUtf8(record.first), "abcd");
    EXPECT_EQ(protocol::fieldBytes(record.first), "abcd");
}

TEST(WireText, Utf8ToGbkFieldsAreCutAtCharactersAndStayTerminated) {
    char field[6];
    std::memset(field, 'x', sizeof field);
    EXPECT_TRUE(protocol::utf8ToGbkField("游", field));
    EXPECT_EQ(std::string(field, 6), std::string("\xD3\xCE\0\0\0\0", 6));

    // Three characters need 6 bytes: the third goes so that the terminator fits.
    EXPECT_FALSE(protocol::utf8ToGbkField("游客游", field));
    EXPECT_EQ(std::string(field, 6), std::string("\xD3\xCE\xBF\xCD\0\0", 6));

    // A character GB2312 lacks ends the conversion; the head is kept.
    EXPECT_FALSE(protocol::utf8ToGbkField("a\xF0\x9F\x98\x80" "b", field));
    EXPECT_EQ(std::string(field), "a");
}

TEST(WireText, CopyToFieldZeroesTheRest) {
    char field[5];
    std::memset(field, 'x', sizeof field);
    protocol::copyToField("ab", field);
    EXPECT_EQ(std::string(field, 5), std::string("ab\0\0\0", 5));
    protocol::copyToField("abcdefg", field);
    EXPECT_EQ(std::string(field, 5), std::string("abcd\0", 5));
}

}  // namespace
