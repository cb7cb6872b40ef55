#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Base64.h"
#include "app/Md5.h"

namespace {

struct Vector {
    std::string input;
    std::string expected;
};

TEST(Md5, Rfc1321TestSuite) {
    const std::vector<Vector> vectors = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& v : vectors) EXPECT_EQ(Md5Encryption(v.input), v.expected) << v.input;
}

TEST(Base64, Rfc4648VectorsAndStopRules) {
    const std::vector<Vector> vectors = {
        {"", ""},
        {"Zg==", "f"},
        {"Zm8=", "fo"},
        {"Zm9v", "foo"},
        {"Zm9vYg==", "foob"},
        {"Zm9vYmE=", "fooba"},
        {"Zm9vYmFy", "foobar"},
        {"Zg", "f"},                 // partial group of 2 without padding
        {"Zm8", "fo"},               // partial group of 3
        {"Zm9vY", "foo"},            // a single left-over character yields nothing
        {"Zm9v!Zm9v", "foo"},        // stops at the first character outside the alphabet
        {"Zm9v\nYmFy", "foo"},       // a line break is outside the alphabet too
        {"Zm=9v", "f"},              // stops at the first "="
        {"5Lit5paH", "中文"},
        {"/+8=", "\xFF\xEF"},
    };
    for (const auto& v : vectors) EXPECT_EQ(base64_decode(v.input), v.expected) << v.input;
}

}  // namespace
