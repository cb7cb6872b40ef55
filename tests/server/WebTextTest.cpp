/*
 * Checks three text helpers of the web service without a store or a running server: Base64
 * encoding, bounded decimal parsing and the formatting of epoch seconds. Encoded text also goes
 * through the decoder from app/Base64.h, which holds the two sides to each other. The tests share
 * no state.
 */
#include <gtest/gtest.h>

#include "app/Base64.h"
#include "server/web/Base64Text.h"
#include "server/web/DecimalText.h"
#include "server/web/RecordTime.h"

TEST(WebText, Base64FollowsTheStandardAndTheClientDecodesIt) {
    // RFC 4648, section 10.
    const std::pair<std::string, std::string> vectors[] = {{"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},
                                                           {"foo", "Zm9v"},   {"foob", "Zm9vYg=="},  {"fooba", "Zm9vYmE="},
                                                           {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(server::web::base64Encode(plain), encoded);
    }
    // The explicit length 3 keeps the zero byte inside the string; without it the literal would
    // end after \xff.
    for (const std::string& name : {std::string("玩家一号"), std::string("\xff\x00\x80", 3), std::string("a+b/c=")}) {
        EXPECT_EQ(base64_decode(server::web::base64Encode(name)), name);
    }
}

TEST(WebText, DecimalsArePlainDigitsWithinTheirRange) {
    struct Case {
        const char* text;
        std::optional<int64_t> value;
    };
    // "999" is well formed but above the upper bound of 100 used below, and the 22-digit number
    // does not fit in int64_t.
    const Case cases[] = {{"0", 0},          {"42", 42},           {"007", 7},           {"999", std::nullopt},
                          {"", std::nullopt}, {"-1", std::nullopt}, {"+1", std::nullopt}, {" 1", std::nullopt},
                          {"1 ", std::nullopt}, {"1e3", std::nullopt}, {"0x10", std::nullopt},
                          {"9999999999999999999999", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(server::web::parseDecimal(c.text, 0, 100), c.value);
    }
    EXPECT_EQ(server::web::parseUserId("4294967295"), 4294967295u);
    // One past the largest uint32_t, which would wrap to 0 if it were narrowed unchecked.
    EXPECT_FALSE(server::web::parseUserId("4294967296"));
    EXPECT_FALSE(server::web::parseUserId("0"));
}

TEST(WebText, RecordTimesInTheConfiguredOffset) {
    const int64_t moment = 1717243200 + 3723;  // 2024-06-01 13:02:03 UTC
    server::web::RecordTime utc(0);
    EXPECT_EQ(utc.date(moment), "2024-06-01");
    EXPECT_EQ(utc.time(moment), "13:02:03");
    EXPECT_EQ(utc.dateTime(moment), "2024-06-01 13:02");
    server::web::RecordTime beijing(8 * 60);
    EXPECT_EQ(beijing.dateTime(moment), "2024-06-01 21:02");
    // 13:02 minus 14 hours is 23:02 the day before, so the date must follow into May.
    server::web::RecordTime west(-14 * 60);
    EXPECT_EQ(west.dateTime(moment), "2024-05-31 23:02");
}
