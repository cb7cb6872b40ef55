// The text-length size rule reads its length field only inside the payload.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/protocol/records/SizeRules.h"

namespace {

// Builds a payload with the declared length at offset 2, low byte first, and text from offset 4. A
// length of 0x0106 is stored as 06 01. Below four bytes the header does not fit and the filler
// stays.
std::vector<uint8_t> messagePayload(uint16_t declaredLength, size_t size) {
    std::vector<uint8_t> payload(size, 'a');
    if (size >= 4) {
        payload[0] = 2;
        payload[1] = 0;
        payload[2] = static_cast<uint8_t>(declaredLength);
        payload[3] = static_cast<uint8_t>(declaredLength >> 8);
    }
    return payload;
}

TEST(SizeRules, TextTailNeedsTheMinimumAndTheDeclaredLength) {
    const protocol::SizeRule message{protocol::SizeRule::Kind::TextTail, 5, 4, 2};
    struct Case {
        uint16_t declared;
        size_t size;
        bool holds;
    } cases[] = {
        {1, 5, true}, {6, 10, true}, {5, 10, false}, {7, 10, false},
        {0, 4, false},  // an empty text is below the minimum
        {0xFFFF, 0xFFFF + 4, true},
    };
    // The size must equal 4 plus the declared length: 4 + 6 = 10 holds, while 5 and 7 would need 9
    // and 11. The last case, 65539 bytes, fails if the sum is cut to 16 bits.
    for (const auto& c : cases) {
        auto payload = messagePayload(c.declared, c.size);
        EXPECT_EQ(protocol::sizeRuleHolds(message, payload.data(), payload.size()), c.holds)
            << c.declared << "/" << c.size;
    }
    const uint8_t tiny[2] = {0, 0};
    EXPECT_FALSE(protocol::sizeRuleHolds(message, tiny, 2));
    EXPECT_FALSE(protocol::sizeRuleHolds(message, nullptr, 8));
}

TEST(SizeRules, ListsMustBeWholeEntries) {
    const auto* servers = protocol::findPlazaCommandRule(2, 103);
    ASSERT_NE(servers, nullptr);
    // The null data shows that a list rule looks at the size alone. One byte more than a size that
    // holds is refused.
    EXPECT_TRUE(protocol::sizeRuleHolds(servers->rule, nullptr, 416));
    EXPECT_FALSE(protocol::sizeRuleHolds(servers->rule, nullptr, 417));
    EXPECT_FALSE(protocol::sizeRuleHolds(servers->rule, nullptr, 207));
}

}  // namespace
