/*
 * Checks account pictures from the name in the URL to the JPEG kept on disk. The first test hands
 * names straight to the parser. The other two start a WebStack, sign accounts in, fetch over its
 * HTTP client and compare the replies with the files under its heads folder. An account has to be
 * signed in before its picture can be fetched.
 */
#include <gtest/gtest.h>

#include "engine/media/ImageCodec.h"
#include "server/web/HeadPictures.h"
#include "tests/server/WebTestSupport.h"

using server::web::parseHeadPictureName;

TEST(HeadPicture, NamesFollowTheIdOverTenThousandLayoutInTheSizesTheClientAsksFor) {
    struct Case {
        const char* path;
        uint32_t userId;  // 0: refused
        int size;
    };
    // The folder is the user id divided by 10000 in whole numbers: 1234567 gives 123, 9999 gives 0
    // and 10000 gives 1. Each picture has a single accepted spelling, so leading zeros are
    // refused. 4294967296 stands in its right folder, 429496, and fails because it is one more
    // than a uint32_t can hold.
    const Case cases[] = {
        {"123/1234567-96.jpg", 1234567, 96},
        {"0/42-64.jpg", 42, 64},
        {"1/10000-64.jpg", 10000, 64},
        {"0/9999-64.jpg", 9999, 64},
        {"1/42-64.jpg", 0, 0},        // wrong folder
        {"0/10000-64.jpg", 0, 0},     // wrong folder
        {"0/42-256.jpg", 0, 0},       // a size the client never asks for
        {"0/42-65.jpg", 0, 0},
        {"0/42-0.jpg", 0, 0},
        {"0/042-64.jpg", 0, 0},       // not the canonical spelling
        {"00/42-64.jpg", 0, 0},
        {"0/42-64.png", 0, 0},
        {"0/42_64.jpg", 0, 0},
        {"0/0-64.jpg", 0, 0},
        {"0/-42-64.jpg", 0, 0},
        {"../0/42-64.jpg", 0, 0},
        {"0/../42-64.jpg", 0, 0},
        {"0/42-64.jpg/x", 0, 0},
        {"429496/4294967296-64.jpg", 0, 0},
        {"", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The sizes are passed in by the caller; 256 and 65 are refused because they are not in
        // this list.
        std::optional<server::web::HeadPictureName> name = parseHeadPictureName(c.path, {64, 96});
        // 0 can mark a refusal because it is never a valid user id: the row for 0/0-64.jpg is
        // refused too.
        if (c.userId == 0) {
            EXPECT_FALSE(name);
        } else {
            // Fatal, because the name is dereferenced next.
            ASSERT_TRUE(name);
            EXPECT_EQ(name->userId, c.userId);
            EXPECT_EQ(name->size, c.size);
        }
    }
}

TEST(HeadPicture, AnAccountGetsOneJpegPerSizeMadeOnceAndKept) {
    webtest::WebStack stack;
    uint32_t userId = stack.signIn("wx-face").first;
    uint32_t otherId = stack.signIn("wx-other-face").first;
    const std::string url = "/head/" + std::to_string(userId / 10000) + "/" + std::to_string(userId) + "-96.jpg";
    httplib::Result first = stack.http->Get(url.c_str());
    ASSERT_TRUE(first);
    ASSERT_EQ(first->status, 200);
    EXPECT_EQ(first->get_header_value("Content-Type"), "image/jpeg");
    engine::ImageHeader header =
        engine::readImageHeader(reinterpret_cast<const uint8_t*>(first->body.data()), first->body.size());
    EXPECT_EQ(header.format, engine::ImageFormat::Jpeg);
    EXPECT_EQ(header.width, 96);
    EXPECT_EQ(header.height, 96);
    // The header sits at the front and could be read from a damaged file, so the whole picture is
    // decoded as well.
    std::optional<engine::Bitmap> picture =
        engine::decodeImage(reinterpret_cast<const uint8_t*>(first->body.data()), first->body.size());
    ASSERT_TRUE(picture);

    // The folder is written as 0 here and in the URLs below, which holds as long as a fresh stack
    // hands out ids under 10000.
    std::filesystem::path kept = stack.dir.path() / "heads" / "0" / (std::to_string(userId) + "-96.jpg");
    EXPECT_EQ(testsupport::readFile(kept), first->body);
    httplib::Result second = stack.http->Get(url.c_str());
    ASSERT_TRUE(second);
    // A repeated request must give the very same bytes.
    EXPECT_EQ(second->body, first->body);

    httplib::Result small = stack.http->Get(("/head/0/" + std::to_string(userId) + "-64.jpg").c_str());
    ASSERT_TRUE(small);
    EXPECT_EQ(engine::readImageHeader(reinterpret_cast<const uint8_t*>(small->body.data()), small->body.size()).width, 64);
    httplib::Result other = stack.http->Get(("/head/0/" + std::to_string(otherId) + "-96.jpg").c_str());
    ASSERT_TRUE(other);
    EXPECT_NE(other->body, first->body) << "each account looks different";
}

TEST(HeadPicture, UnknownAccountsAndOtherNamesAre404) {
    webtest::WebStack stack;
    uint32_t userId = stack.signIn("wx-face").first;
    // These are, in order, an id nobody has, a wrong folder, two sizes that are not offered, a
    // name without a size, no name at all, and a path whose %2e%2e decodes to two dots.
    const std::string paths[] = {
        "/head/0/777-96.jpg",
        "/head/1/" + std::to_string(userId) + "-96.jpg",
        "/head/0/" + std::to_string(userId) + "-9999.jpg",
        "/head/0/" + std::to_string(userId) + "-128.jpg",
        "/head/0/" + std::to_string(userId) + ".jpg",
        "/head/",
        "/head/0/%2e%2e/" + std::to_string(userId) + "-96.jpg",
    };
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        httplib::Result result = stack.http->Get(path.c_str());
        // The result is false only if no reply came; a 404 is still a reply, so the status is
        // checked apart.
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
    // A refused request must leave nothing on disk either, or made-up names could fill the folder.
    EXPECT_FALSE(std::filesystem::exists(stack.dir.path() / "heads" / "0" / "777-96.jpg"));
    EXPECT_FALSE(std::filesystem::exists(stack.dir.path() / "heads" / "0" / (std::to_string(userId) + "-128.jpg")))
        << "no picture is made in a size the client does not ask for";
}
