// The desktop's shares: what the outbox keeps of each, how the kit reports a share back (on the
// next frame, success followed by the host's success event), and the shares through the host.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/DesktopHost.h"
#include "platform/DesktopShareKit.h"
#include "platform/HostClasses.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::writeFile;

// Hands shares to a kit, or to the whole desktop host, working on a temporary outbox folder, and
// then reads back both the reports and the files. A kit reports through a handler that adds one of
// these records to a test's list, and it does so on a later frame, so tests share first, step the
// director and only then check. A kept share also raises the host's success event, which the
// fixture counts. The test through the host passes no handler and relies on that count and the
// files.
struct Reported {
    int requestId = 0;
    int state = -1;
    int platform = 0;
    platform::ShareContent result;
};

class ShareOutboxTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        director()->runWithScene(engine::Scene::create());
        // Counts the events, so that a test can tell one success from several and notice one that
        // should not have come.
        director()->getEventDispatcher()->addCustomEventListener(platform::kShareSucceededEvent,
                                                                 [this](engine::EventCustom*) { ++succeeded; });
        director()->stepFrames(1);
    }

    // The handler keeps a bare pointer, so the list has to stay alive until the frame that
    // delivers the report has run.
    platform::ShareResultHandler recordInto(std::vector<Reported>* into) {
        return [into](int id, int state, int target, const platform::ShareContent& result) {
            into->push_back({id, state, target, result});
        };
    }

    rapidjson::Document share(const std::string& file) const {
        rapidjson::Document json;
        json.Parse(readFile(outbox / file).c_str());
        // A missing or broken file is reported here under its name. The check does not stop the
        // test, so the caller still goes on to read members.
        EXPECT_TRUE(json.IsObject()) << file;
        return json;
    }

    testsupport::TempDir data;
    // Built from the temporary folder and so declared after it. The folder itself is not created
    // here: the kit has to make it for the first share it keeps.
    fs::path outbox = data / "outbox";
    int succeeded = 0;
};

TEST_F(ShareOutboxTest, AWebPageShareIsKeptWithItsContentAndReportedOnTheNextFrame) {
    platform::DesktopShareKit kit(outbox.string());
    std::vector<Reported> reported;
    const platform::ShareContent content = {{"title", "房间-123456(点击入桌)"}, {"content", "4局, Qelaro麻将"},
                                            {"image", "http://127.0.0.1/share/icon.png"},
                                            {"url", "http://127.0.0.1/AKFW?roomid=123456"}, {"type", "4"}};
    const int id = kit.shareContent(platform::kShareWeChatFriends, content, recordInto(&reported));
    // The id comes from the return value, so a report made inside the call would reach a caller
    // that does not yet know which request it belongs to.
    EXPECT_TRUE(reported.empty()) << "reported from inside the call";
    director()->stepFrames(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].requestId, id);
    EXPECT_EQ(reported[0].state, platform::kShareStateSuccess);
    EXPECT_EQ(reported[0].platform, platform::kShareWeChatFriends);
    EXPECT_EQ(succeeded, 1);

    rapidjson::Document json = share("share-0001.json");
    EXPECT_STREQ(json["target"].GetString(), "wechat-friends");
    // Written as a literal, so that a change of the constant's value, which is also stored on
    // disk, shows up here.
    EXPECT_EQ(json["platform"].GetInt(), 22);
    // Every pair must come back as text with its value unchanged, including the type, which stays
    // "4" and does not become a number.
    for (const auto& [key, value] : content) {
        ASSERT_TRUE(json["content"].HasMember(key.c_str())) << key;
        EXPECT_EQ(json["content"][key.c_str()].GetString(), value) << key;
    }
    EXPECT_FALSE(json.HasMember("picture")) << "a picture named by URL is not fetched";
}

TEST_F(ShareOutboxTest, AnImageShareKeepsACopyOfThePictureAsItWasShared) {
    platform::DesktopShareKit kit(outbox.string());
    const fs::path picture = data / "WeChatTAVUResult.jpg";
    writeFile(picture, "first result");
    std::vector<Reported> reported;
    kit.shareContent(platform::kShareWeChatFriends, {{"image", picture.string()}, {"type", "2"}}, recordInto(&reported));
    // Overwrites the picture between the call and the reporting frame. The copy therefore has to
    // be made during shareContent; one made on the next frame would hold the later picture.
    writeFile(picture, "a later screenshot");
    director()->stepFrames(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].state, platform::kShareStateSuccess);
    rapidjson::Document json = share("share-0001.json");
    ASSERT_TRUE(json.HasMember("picture"));
    // The copy shares its number with the JSON file and takes its extension from the source
    // picture.
    EXPECT_STREQ(json["picture"].GetString(), "share-0001.jpg");
    EXPECT_EQ(readFile(outbox / "share-0001.jpg"), "first result");
}

TEST_F(ShareOutboxTest, SharesThatCannotBeKeptAreReportedAsFailedAndLeaveNothing) {
    // An ordinary file where the outbox folder should be, so that the folder cannot be created for
    // the last case.
    writeFile(data / "not-a-folder", "x");
    struct Case {
        const char* what;
        fs::path folder;
        int platform;
        platform::ShareContent content;
    } cases[] = {
        {"missing picture", outbox, platform::kShareWeChatFriends, {{"image", (data / "gone.jpg").string()}, {"type", "2"}}},
        {"image share without a picture", outbox, platform::kShareWeChatMoments, {{"type", "2"}}},
        {"unknown platform", outbox, 6, {{"content", "x"}, {"type", "1"}}},
        {"outbox is a file", data / "not-a-folder", platform::kShareWeChatFriends, {{"content", "x"}, {"type", "1"}}},
    };
    for (const Case& c : cases) {
        platform::DesktopShareKit kit(c.folder.string());
        std::vector<Reported> reported;
        kit.shareContent(c.platform, c.content, recordInto(&reported));
        // Two frames and not one, so that a failure reported twice would show in the count.
        director()->stepFrames(2);
        ASSERT_EQ(reported.size(), 1u) << c.what;
        EXPECT_EQ(reported[0].state, platform::kShareStateFail) << c.what;
        // at() throws when there is no "error" entry, so a failure without a reason cannot pass.
        EXPECT_FALSE(reported[0].result.at("error").empty()) << c.what;
    }
    EXPECT_EQ(succeeded, 0);
    // The folder may be missing or empty. What must not remain is a description or a copied
    // picture from a share that failed.
    EXPECT_FALSE(fs::exists(outbox) && !fs::is_empty(outbox));
}

TEST_F(ShareOutboxTest, NumbersContinueAfterTheSharesAlreadyThere) {
    fs::create_directories(outbox);
    // Numbering goes on from the highest one in use, whatever the extension: 7 and 12 are taken,
    // so the next shares are 13 and 14 and the gap between is not filled. The text file does not
    // count.
    writeFile(outbox / "share-0007.json", "{}");
    writeFile(outbox / "share-0012.png", "");
    writeFile(outbox / "notes.txt", "");
    platform::DesktopShareKit kit(outbox.string());
    std::vector<Reported> reported;
    kit.shareContent(platform::kShareWeChatMoments, {{"content", "12345678"}, {"type", "1"}}, recordInto(&reported));
    // A second share before any frame has run. Both wait together, keep separate ids and are
    // reported on the same frame.
    kit.shareContent(platform::kShareWeChatMoments, {{"content", "87654321"}, {"type", "1"}}, recordInto(&reported));
    director()->stepFrames(1);
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_NE(reported[0].requestId, reported[1].requestId);
    EXPECT_STREQ(share("share-0013.json")["content"]["content"].GetString(), "12345678");
    EXPECT_STREQ(share("share-0014.json")["target"].GetString(), "wechat-moments");
}

TEST_F(ShareOutboxTest, TheDefaultKitSharesNothingAndSaysSo) {
    // The base kit keeps the same contract as the desktop one: a report still comes after the
    // call, as a failure and without a success event, so a caller is not left waiting.
    platform::ShareKit kit;
    std::vector<Reported> reported;
    kit.shareContent(platform::kShareWeChatFriends, {{"type", "1"}}, recordInto(&reported));
    director()->stepFrames(1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].state, platform::kShareStateFail);
    EXPECT_EQ(succeeded, 0);
}

TEST_F(ShareOutboxTest, HostSharesToDingTalkAndAlipayAreKeptWithTheHostsArguments) {
    const fs::path picture = data / "result.jpg";
    writeFile(picture, "jpeg");
    platform::DesktopHostSettings settings;
    settings.outboxFolder = outbox.string();
    platform::DesktopHost host(settings);
    using platform::hostclass::kJniPayHelper;
    // The order matters to the host: the checks below expect the title at index 2 and the link, at
    // index 5, to be stored as the content's url.
    const std::vector<std::string> link = {"113", "2", "title", "content", "http://img", "http://link"};
    EXPECT_TRUE(host.callStaticWithStrings(kJniPayHelper, "ShareLinkToDingTalk", link));
    EXPECT_TRUE(host.callStaticWithStrings(kJniPayHelper, "ShareImageToZFB", {"113", "1", picture.string()}));
    // The call returns true although the picture does not exist, so the result does not tell
    // whether the share was kept. Only the event and the files do.
    EXPECT_TRUE(host.callStaticWithStrings(kJniPayHelper, "ShareImageToDingTalk", {"113", "1", (data / "no.jpg").string()}));
    director()->stepFrames(1);
    // Three calls but two kept shares, so two events.
    EXPECT_EQ(succeeded, 2) << "the missing picture is not announced";

    rapidjson::Document first = share("share-0001.json");
    EXPECT_STREQ(first["target"].GetString(), "dingtalk");
    EXPECT_STREQ(first["content"]["url"].GetString(), "http://link");
    // The arguments are stored whole and in order beside the named content, so values without a
    // name there are kept too.
    ASSERT_EQ(first["arguments"].Size(), link.size());
    EXPECT_STREQ(first["arguments"][2].GetString(), "title");
    rapidjson::Document second = share("share-0002.json");
    EXPECT_STREQ(second["target"].GetString(), "alipay");
    EXPECT_EQ(readFile(outbox / second["picture"].GetString()), "jpeg");
    // The failed third share must not leave a description behind under the next number.
    EXPECT_FALSE(fs::exists(outbox / "share-0003.json"));
}

}  // namespace
