// The shares to each target: what each puts into the share kit's content dictionary, the checks
// before a share through the host, screenshots, and what the user is told of a result.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/AppData.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "share/ShareFunctions.h"
#include "tests/share/ShareTestFixture.h"

namespace {

// Gives the shared fixture a suite name of its own. gtest builds a new fixture object for each
// test, so the log, the session's flags and the temporary outbox start empty every time.
class ShareFunctions : public sharetest::ShareTest {};

TEST_F(ShareFunctions, EachWeChatShareFillsTheKitsDictionary) {
    // Entries are numbered in the order of the calls, so these three shares become share-0001,
    // share-0002 and share-0003.
    shareWeChatFriends("t", "c", "http://i", "http://u");
    shareWeChatMoments("t2", "c2", "http://i2", "http://u2");
    sharePlaybackCodeFunction("12345678");
    director()->stepFrames(1);
    ASSERT_EQ(outboxCount(), 3u);
    EXPECT_STREQ(outboxEntry("share-0001.json")["target"].GetString(), "wechat-friends");
    EXPECT_STREQ(outboxEntry("share-0001.json")["content"]["type"].GetString(), "4");
    EXPECT_STREQ(outboxEntry("share-0002.json")["target"].GetString(), "wechat-moments");
    EXPECT_STREQ(outboxEntry("share-0002.json")["content"]["url"].GetString(), "http://u2");
    rapidjson::Document code = outboxEntry("share-0003.json");
    // A playback code goes out as plain text: the code itself is the content, the type is "1"
    // where the link above has "4", and the url key is absent rather than empty.
    EXPECT_STREQ(code["content"]["content"].GetString(), "12345678");
    EXPECT_STREQ(code["content"]["type"].GetString(), "1");
    EXPECT_FALSE(code["content"].HasMember("url"));
}

TEST_F(ShareFunctions, AHostTargetThatIsMissingOrTooOldIsToldAndNothingIsShared) {
    AppData* app = AppData::GetInstance();
    // One row per reason to refuse: the AppData setter that switches the condition off, a share
    // that depends on it, and the prompt expected in return.
    struct Case {
        void (AppData::*flag)(bool);
        std::function<void()> share;
        const char* prompt;
    } cases[] = {
        {&AppData::setIsDTInstall, [] { shareLinkToDingTalk("t", "c", "i", "u"); }, kNoDingTalkPrompt},
        {&AppData::setIsDTSupport, [] { shareImageToDingTalk("/p.jpg"); }, kOldDingTalkPrompt},
        {&AppData::setIsZFBInstall, [] { shareImageToZFB("/p.jpg"); }, kNoAlipayPrompt},
        {&AppData::setIsZFBSupport, [] { shareLinkToZFB("t", "c", "i", "u"); }, kOldAlipayPrompt},
    };
    for (const Case& c : cases) {
        // prompts() reads the whole captured log, so without clearing it a later case would also
        // see the prompts of the earlier ones.
        log.clear();
        (app->*c.flag)(false);
        // Only this case's flag is false during the share. It is set back right after, so the next
        // case meets a single failing condition again.
        c.share();
        (app->*c.flag)(true);
        EXPECT_EQ(prompts(), std::vector<std::string>{c.prompt});
    }
    // The screenshot takes its target from the session. With Alipay chosen but not installed the
    // refusal must come before the capture, which shows in the flags: setIsShareingScreen was not
    // called at all.
    session.shareType = kShareTypeAlipay;
    app->setIsZFBInstall(false);
    log.clear();
    shareCaptureScreen("WeChatTAVUResult.jpg");
    EXPECT_EQ(prompts(), std::vector<std::string>{kNoAlipayPrompt});
    EXPECT_TRUE(session.flags.empty()) << "no screenshot was started";
    // Frames are stepped before counting so that a share put off to a later frame would still be
    // noticed.
    director()->stepFrames(2);
    EXPECT_EQ(outboxCount(), 0u);
}

TEST_F(ShareFunctions, AScreenshotIsWrittenBelowTheExternalFolderAndSharedToTheChannel) {
    director()->getRunningScene()->addChild(engine::LayerColor::create(engine::Color4B(20, 120, 60, 255)));
    const std::filesystem::path shot = data / "TavuanMaJiang" / "WeChatTAVUResult.jpg";
    std::filesystem::create_directories(shot.parent_path());
    // A file of the same name already lies at the target. If the capture did not replace it, the
    // path check alone would still pass, so the bytes are checked further down.
    testsupport::writeFile(shot, "an older screenshot");

    shareCaptureScreen("WeChatTAVUResult.jpg");
    // The flag goes up inside the call, before any frame has run; the matching false is expected
    // once the frames below have been stepped.
    EXPECT_EQ(session.flags, std::vector<bool>{true});
    director()->stepFrames(3);
    rapidjson::Document share = outboxEntry("share-0001.json");
    ASSERT_TRUE(share.IsObject()) << testsupport::readFile(data / "outbox");
    EXPECT_STREQ(share["content"]["type"].GetString(), "2");
    EXPECT_EQ(share["content"]["image"].GetString(), shot.string());
    // The entry's "picture" is a file name relative to the outbox, so the picture that was shared
    // is read there and not from the screenshot's own path.
    const std::string kept = testsupport::readFile(data / "outbox" / share["picture"].GetString());
    EXPECT_EQ(kept.substr(0, 3), "\xFF\xD8\xFF") << "a JPEG of the screen, not the older file";
    EXPECT_EQ(session.flags, (std::vector<bool>{true, false}));

    session.shareType = kShareTypeDingTalk;
    shareCaptureScreen("WeChatTAVUResult.jpg");
    director()->stepFrames(3);
    rapidjson::Document dingTalk = outboxEntry("share-0002.json");
    ASSERT_TRUE(dingTalk.IsObject());
    EXPECT_STREQ(dingTalk["target"].GetString(), "dingtalk");
    // A share through the host is recorded as a target with an argument list instead of a content
    // dictionary; the image path is the third argument.
    EXPECT_EQ(dingTalk["arguments"][2].GetString(), shot.string());
}

TEST_F(ShareFunctions, AFailedCaptureIsToldAndClearsTheFlag) {
    director()->getRunningScene()->addChild(engine::LayerColor::create(engine::Color4B(20, 120, 60, 255)));
    // A plain file takes the name of the screenshot's folder, so the folder cannot be created and
    // the write must fail. The flags still have to end with false, or the session would stay in
    // its sharing state.
    testsupport::writeFile(data / "TavuanMaJiang", "a file where the folder should be");
    shareCaptureScreen("WeChatTAVUResult.jpg");
    director()->stepFrames(3);
    EXPECT_EQ(prompts(), std::vector<std::string>{kCaptureFailedPrompt});
    EXPECT_EQ(session.flags, (std::vector<bool>{true, false}));
    EXPECT_EQ(outboxCount(), 0u);
}

TEST_F(ShareFunctions, OnlyAFailedShareIsToldByTheResult) {
    shareResultCallBack(1, platform::kShareStateSuccess, platform::kShareWeChatFriends, {});
    EXPECT_TRUE(prompts().empty());
    shareResultCallBack(2, platform::kShareStateFail, platform::kShareWeChatFriends, {{"error", "no"}});
    EXPECT_EQ(prompts(), std::vector<std::string>{kShareFailedPrompt});
    // Both results lower the flag, the success as well as the failure, though only the second one
    // prompts.
    EXPECT_EQ(session.flags, (std::vector<bool>{false, false}));

    // Drops the failure prompt from above, so the last check covers just the two shares that
    // follow.
    log.clear();
    shareWeChatFriends("t", "c", "i", "u");
    shareCaptureScreen("x.jpg");  // nothing on screen: a picture of an empty scene is still a picture
    director()->stepFrames(3);
    EXPECT_TRUE(prompts().empty());
}

}  // namespace
