// Texts to and from a UTF-16 host: characters outside the basic plane as surrogate pairs, and
// every ill-formed input replaced, never passed on or dropped silently.
#include <gtest/gtest.h>

#include <vector>

#include "platform/Utf16Text.h"

namespace {

TEST(Utf16Text, WellFormedTextsRoundTrip) {
    for (const std::string& text : std::vector<std::string>{"", "ID:100234", "房间号", "😀 四人局", std::string("a\0b", 3)}) {
        EXPECT_EQ(platform::utf16ToUtf8(platform::utf8ToUtf16(text)), text);
    }
    EXPECT_EQ(platform::utf8ToUtf16("😀"), std::u16string(u"\xD83D\xDE00"));
}

TEST(Utf16Text, IllFormedInputBecomesTheReplacementCharacter) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
    };
    const Case cases[] = {
        {"\xC0\x80", u"\xFFFD"},           // overlong NUL (Java's modified UTF-8)
        {"\xED\xA0\x80", u"\xFFFD"},       // an encoded surrogate
        {"\xF4\x90\x80\x80", u"\xFFFD"},   // past U+10FFFF
        {"\xE6\x88", u"\xFFFD"},           // cut short at the end
        {"\xE6" "a", u"\xFFFD" "a"},       // cut short by a plain character
        {"\xFF", u"\xFFFD"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    EXPECT_EQ(platform::utf16ToUtf8(u"\xD83D" "a"), "\xEF\xBF\xBD" "a");  // lone high surrogate
    EXPECT_EQ(platform::utf16ToUtf8(u"\xDE00"), "\xEF\xBF\xBD");          // lone low surrogate
}

}  // namespace
