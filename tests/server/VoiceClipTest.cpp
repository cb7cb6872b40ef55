#include <gtest/gtest.h>

#include "tests/server/WebTestSupport.h"

using webtest::Json;

namespace {

// The path part of a clip's address.
std::string pathOf(const std::string& url, const std::string& base) {
    EXPECT_EQ(url.rfind(base, 0), 0u) << url;
    return url.substr(base.size());
}

}  // namespace

TEST(VoiceClip, AnUploadedClipIsServedBackByItsAddress) {
    webtest::WebStack stack;
    const std::string clips[] = {std::string("#!AMR\n\x00\x01\x02\xff", 10), std::string(200000, 'v')};
    std::vector<std::string> urls;
    for (const std::string& clip : clips) {
        httplib::Result uploaded = stack.http->Post("/voice/", clip, "application/octet-stream");
        ASSERT_TRUE(uploaded);
        ASSERT_EQ(uploaded->status, 200);
        Json json(uploaded->body);
        ASSERT_TRUE(json.ok());
        EXPECT_EQ(json.retcode(), 1);
        std::string url = Json::textOf(json.root(), "Url");
        EXPECT_LT(url.size(), 100u) << "fits the game server's voice message";
        urls.push_back(url);
        httplib::Result fetched = stack.http->Get(pathOf(url, stack.web->baseUrl()).c_str());
        ASSERT_TRUE(fetched);
        EXPECT_EQ(fetched->status, 200);
        EXPECT_EQ(fetched->body, clip);
    }
    EXPECT_NE(urls[0], urls[1]);
}

TEST(VoiceClip, EmptyOversizedAndUnknownClipsAreRefused) {
    webtest::WebStack stack;
    httplib::Result empty = stack.http->Post("/voice/", "", "application/octet-stream");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->status, 400);
    httplib::Result large = stack.http->Post("/voice/", std::string((1 << 20) + 1, 'v'), "application/octet-stream");
    ASSERT_TRUE(large);
    EXPECT_EQ(large->status, 413);
    const std::string names[] = {"0123456789abcdef0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF", "..%2f..%2fetc",
                                 "x", "0123456789abcdef0123456789abcde"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        httplib::Result result = stack.http->Get(("/voice/" + name).c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
    std::error_code error;
    EXPECT_TRUE(!std::filesystem::exists(stack.dir.path() / "voice", error) ||
                std::filesystem::is_empty(stack.dir.path() / "voice", error));
}
