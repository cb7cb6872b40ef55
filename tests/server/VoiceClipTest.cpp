/*
 * Drives the voice clip routes over HTTP against a web stack that each test builds for itself. A
 * sign-in yields the user id and password, an upload posts the clip with them, and the address in
 * the answer is cut back to a path and fetched again. What the service kept or refused is also
 * read from the "voice" folder on disk, apart from what its answers say. The last test runs a
 * second service on the first one's folder and database, so the first must be stopped before it.
 */
#include <gtest/gtest.h>

#include "server/web/Base64Text.h"
#include "server/web/VoiceUpload.h"
#include "tests/server/WebTestSupport.h"

using webtest::Json;

namespace {

// The path part of a clip's address.
std::string pathOf(const std::string& url, const std::string& base) {
    // With a start position of 0, rfind can match only at the front, so this is a prefix test. It
    // is an EXPECT because a function that returns a value cannot use ASSERT; the substr below
    // still runs after a mismatch.
    EXPECT_EQ(url.rfind(base, 0), 0u) << url;
    return url.substr(base.size());
}

// The user id in decimal is the Basic user name, and the password is the one the sign-in gave out.
httplib::Headers uploader(uint32_t userId, const std::string& password) {
    return {httplib::make_basic_authentication_header(std::to_string(userId), password)};
}

httplib::Result upload(webtest::WebStack& stack, const httplib::Headers& headers, const std::string& clip) {
    return stack.http->Post("/voice/", headers, clip, "application/octet-stream");
}

// Counts the folder's entries. The error_code forms don't throw, so a folder that does not exist
// counts as 0, which is what the tests of refused uploads expect to read.
size_t clipsOnDisk(const std::filesystem::path& folder) {
    std::error_code error;
    size_t count = 0;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        ++count;
    }
    return count;
}

}  // namespace

TEST(VoiceClip, AnUploadedClipIsServedBackByItsAddress) {
    webtest::WebStack stack;
    auto [userId, password] = stack.signIn("wx-speaker");
    // The explicit length of 10 (6 characters of header and 4 bytes) keeps the zero byte, where a
    // plain literal would end. It shows that clips are handled as bytes and not as C strings. The
    // second clip, 200000 bytes, stays below the cap of 262144 that the next test goes over.
    const std::string clips[] = {std::string("#!AMR\n\x00\x01\x02\xff", 10), std::string(200000, 'v')};
    std::vector<std::string> urls;
    for (const std::string& clip : clips) {
        httplib::Result uploaded = upload(stack, uploader(userId, password), clip);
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
    auto [userId, password] = stack.signIn("wx-speaker");
    const httplib::Headers headers = uploader(userId, password);
    struct Case {
        const char* name;
        size_t bytes;
        int status;
    };
    // The two large sizes meet different limits: 262145 bytes is one over the clip cap but well
    // inside the body limit of 1048576, which the last row passes by one.
    const Case cases[] = {
        {"empty", 0, 400},
        {"over the clip cap", 256 * 1024 + 1, 413},
        {"over the body limit", (1 << 20) + 1, 413},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Result result = upload(stack, headers, std::string(c.bytes, 'v'));
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, c.status);
    }
    // The first name has the form of 32 lower-case hex digits but was never given out. The others
    // differ in form: upper case, an encoded path out of the folder, one character, and 31 digits.
    // All get the same 404.
    const std::string names[] = {"0123456789abcdef0123456789abcdef", "0123456789ABCDEF0123456789ABCDEF", "..%2f..%2fetc",
                                 "x", "0123456789abcdef0123456789abcde"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        httplib::Result result = stack.http->Get(("/voice/" + name).c_str());
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 404);
    }
    // A refused upload must leave nothing behind, not even a partial file.
    EXPECT_EQ(clipsOnDisk(stack.dir.path() / "voice"), 0u);
}

TEST(VoiceClip, AnUploadNeedsTheUploadersCredentials) {
    webtest::WebStack stack;
    auto [userId, password] = stack.signIn("wx-speaker");
    const std::string user = std::to_string(userId);
    struct Case {
        const char* name;
        httplib::Headers headers;
    };
    // Each row spoils one thing and keeps the rest usable, so a 401 can be traced to that part.
    // "not base64" sends the right user and password unencoded; "no colon" encodes them correctly
    // but without the separator.
    const Case cases[] = {
        {"none", {}},
        {"wrong password", uploader(userId, password + "0")},
        {"another account's id", uploader(userId + 1, password)},
        {"no user id", {httplib::make_basic_authentication_header("", password)}},
        {"not basic", {{"Authorization", "Bearer " + password}}},
        {"not base64", {{"Authorization", "Basic " + user + ":" + password}}},
        {"no colon", {{"Authorization", "Basic " + server::web::base64Encode(user + password)}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        httplib::Result result = upload(stack, c.headers, "clip bytes");
        ASSERT_TRUE(result);
        EXPECT_EQ(result->status, 401);
        // HTTP requires a 401 to carry a challenge, and the body still holds the service's usual
        // JSON with a message.
        EXPECT_EQ(result->get_header_value("WWW-Authenticate"), "Basic realm=\"voice\"");
        Json json(result->body);
        ASSERT_TRUE(json.ok());
        EXPECT_EQ(json.retcode(), 0);
        EXPECT_FALSE(json.message().empty());
    }
    EXPECT_EQ(clipsOnDisk(stack.dir.path() / "voice"), 0u);

    // Calls the parser directly with a lower-case scheme and two spaces after it; both have to be
    // accepted.
    std::optional<server::web::BasicCredentials> read =
        server::web::parseBasicCredentials("basic  " + server::web::base64Encode(user + ":" + password));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->userId, userId);
    EXPECT_EQ(read->password, password);
}

TEST(VoiceClip, EachAccountHasARateAndTheFolderAQuotaThatExpiresTheOldestClips) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    // Three clips of 1000 bytes use up the rate of 3 and fill the quota of 3000 exactly, so
    // nothing expires yet and the fourth upload is refused for its rate.
    settings.voiceUploadsPerAccountPerMinute = 3;
    settings.voiceQuotaBytes = 3000;
    auto stack = std::make_unique<webtest::WebStack>(settings);
    auto [first, firstPassword] = stack->signIn("wx-first");
    auto [second, secondPassword] = stack->signIn("wx-second");

    std::vector<std::string> urls;
    for (int i = 0; i < 3; ++i) {
        httplib::Result result = upload(*stack, uploader(first, firstPassword), std::string(1000, 'a' + i));
        ASSERT_TRUE(result);
        ASSERT_EQ(result->status, 200);
        urls.push_back(Json::textOf(Json(result->body).root(), "Url"));
    }
    httplib::Result fourth = upload(*stack, uploader(first, firstPassword), std::string(1000, 'x'));
    ASSERT_TRUE(fourth);
    EXPECT_EQ(fourth->status, 429);
    // atoi gives 0 for a missing header, so this also proves that the header is there.
    EXPECT_GE(std::atoi(fourth->get_header_value("Retry-After").c_str()), 1);
    EXPECT_EQ(Json(fourth->body).retcode(), 0);

    // Another account still may; its clip takes the folder over the quota and the oldest goes.
    httplib::Result other = upload(*stack, uploader(second, secondPassword), std::string(1500, 'o'));
    ASSERT_TRUE(other);
    ASSERT_EQ(other->status, 200);
    urls.push_back(Json::textOf(Json(other->body).root(), "Url"));
    const std::string base = stack->web->baseUrl();
    // Gives 0 when no answer came at all, which matches neither of the statuses expected below.
    auto status = [&](webtest::WebStack& s, const std::string& url) {
        httplib::Result got = s.http->Get(pathOf(url, base).c_str());
        return got ? got->status : 0;
    };
    // The folder would hold 3000 + 1500 = 4500 bytes. Without the oldest clip it is 3500, still
    // over 3000; without the second it is 2500. So two clips go, and the third and the new one
    // stay.
    EXPECT_EQ(status(*stack, urls[0]), 404);
    EXPECT_EQ(status(*stack, urls[1]), 404);
    EXPECT_EQ(status(*stack, urls[2]), 200);
    EXPECT_EQ(status(*stack, urls[3]), 200);
    EXPECT_EQ(clipsOnDisk(data.path() / "voice"), 2u);

    // After a restart the clips left count against the quota: the next one expires the oldest.
    server::web::WebSettings again = settings;
    // A higher rate keeps the account limit out of the way, so that only the quota is tested.
    again.voiceUploadsPerAccountPerMinute = 10;
    stack->web->stop();
    server::web::WebService restarted(*stack->db, again);
    // A true result from start means failure here. Port 0 lets the system pick a free port, which
    // port() then tells.
    ASSERT_FALSE(restarted.start("127.0.0.1", 0));
    httplib::Client client("127.0.0.1", restarted.port());
    httplib::Result next = client.Post("/voice/", uploader(second, secondPassword), std::string(1000, 'n'),
                                       "application/octet-stream");
    ASSERT_TRUE(next);
    ASSERT_EQ(next->status, 200);
    // 2500 bytes left from before and 1000 new ones make 3500, so one clip of 1000 has to go and
    // two files remain. A service that began counting at zero would keep three.
    EXPECT_EQ(clipsOnDisk(data.path() / "voice"), 2u);
    // The stored address names the first service's port, so only its last path segment is used
    // with the new client.
    httplib::Result oldest = client.Get(("/voice/" + urls[2].substr(urls[2].rfind('/') + 1)).c_str());
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->status, 404);
}
