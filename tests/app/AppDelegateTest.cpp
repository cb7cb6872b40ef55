/*
 * Drives an AppDelegate through launch, background, foreground and destruction with recorders in
 * place of the voice and share kits. The tests step the Director by hand, while the kits and the
 * game control append to one shared list, calls_, so a test can check which calls were made and in
 * which order across those layers. SetUp installs the recorders before a delegate exists. The
 * delegate is a local of the test body, so it is destroyed while they are still installed, before
 * TearDown removes them.
 */
#include "app/AppDelegate.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "app/AppData.h"
#include "app/AudioEngineManager.h"
#include "app/DeviceData.h"
#include "app/StartLayer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"
#include "platform/ShareKit.h"
#include "platform/VoiceKit.h"
#include "tests/app/AppFixtures.h"

namespace {

// Appends one text line per call to a list owned by the fixture. The pointer is borrowed, so the
// kit has to be uninstalled before that list is destroyed.
struct RecordingVoiceKit : platform::VoiceKit {
    explicit RecordingVoiceKit(std::vector<std::string>* log) : calls(log) {}
    void initSDK(unsigned appId, const std::string& dataPath, bool test, bool oversea) override {
        // The two flags are joined without a space, and to_string turns a bool into 0 or 1: app id
        // 0, path "/d/" and both flags false give "voice.initSDK 0 /d/ 00".
        calls->push_back("voice.initSDK " + std::to_string(appId) + " " + dataPath + " " + std::to_string(test) +
                         std::to_string(oversea));
    }
    void dispatchMsg() override { calls->push_back("voice.dispatchMsg"); }
    void stopPlay() override { calls->push_back("voice.stopPlay"); }
    void releaseSDK() override { calls->push_back("voice.releaseSDK"); }
    std::vector<std::string>* calls;
};

struct RecordingShareKit : platform::ShareKit {
    explicit RecordingShareKit(std::vector<std::string>* log) : calls(log) {}
    void initShareSDKConfig(const platform::SharePlatformKeys&) override { calls->push_back("share.init"); }
    std::vector<std::string>* calls;
};

class Lifecycle : public apptest::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        platform::setVoiceKit(std::make_unique<RecordingVoiceKit>(&calls_));
        platform::setShareKit(std::make_unique<RecordingShareKit>(&calls_));
        // The session receives the bare address of a fixture member; EngineFixture::TearDown
        // clears it before control_ is destroyed.
        AppData::GetInstance()->setGameControlHooks(&control_);
        DeviceData::reset();
    }
    void TearDown() override {
        // The factory is static state, and the launch test's lambda holds a scene pointer. Left in
        // place, it would also give a logo scene to the test that expects none.
        StartLayer::setLoginSceneFactory(nullptr);
        platform::setVoiceKit(nullptr);
        platform::setShareKit(nullptr);
        DeviceData::reset();
        EngineFixture::TearDown();
    }
    // Compares the whole line, so a call with arguments is found only by its full text.
    size_t count(const std::string& call) const { return std::count(calls_.begin(), calls_.end(), call); }

    std::vector<std::string> calls_;
    apptest::RecordingGameControl control_{&calls_};
};

TEST_F(Lifecycle, LaunchSetsUpTheScreenThePathsAndTheKits) {
    auto* director = engine::Director::getInstance();
    // The 960 by 640 frame differs from the 1280 by 720 design size expected below, so that size
    // has to come from the launch and not from this view.
    director->setOpenGLView(engine::GLView::createWithRect("desk", engine::Rect(0, 0, 960, 640)));
    engine::Scene* logo = engine::Scene::create();
    StartLayer::setLoginSceneFactory([logo] { return logo; });

    AppDelegate app;
    const GLContextAttrs attrs = app.initGLContextAttrs();
    // Only the sum is fixed: 8 bits for each of the four channels passes, and so would another
    // split of 32.
    EXPECT_EQ(attrs.redBits + attrs.greenBits + attrs.blueBits + attrs.alphaBits, 32);
    EXPECT_EQ(attrs.depthBits, 24);
    EXPECT_EQ(attrs.stencilBits, 8);
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    director->stepFrames(1);

    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    // The fixed positions check the order too: the voice kit starts before the share kit.
    EXPECT_EQ(calls_[0], "voice.initSDK 0 " + writable + " 00");
    EXPECT_EQ(calls_[1], "share.init");
    EXPECT_EQ(DeviceData::get(), 0);
    engine::GLView* view = director->getOpenGLView();
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(1280, 720));
    EXPECT_EQ(view->getResolutionPolicy(), engine::ResolutionPolicy::SHOW_ALL);
    EXPECT_DOUBLE_EQ(director->getAnimationInterval(), 1.0 / 60.0);
    EXPECT_EQ(director->getRunningScene(), logo);

    const std::string root = engine::FileUtils::getInstance()->getDefaultResourceRootPath();
    std::vector<std::string> expected;
    // The vectors are compared whole, so order, count and the closing slash all matter; "res"
    // becomes the root path followed by "res/".
    for (const char* path : {"res", "res/dismiss", "res/AwardRoom", "res/Lobby/RedPacket", "common", "background",
                             "entry", "lobby", "game", "number", "cards", "animations", "SoundEffect", "fresh"}) {
        expected.push_back(root + path + "/");
    }
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), expected);

    // The voice kit is pumped once per frame, and a second launch does not start it again.
    const size_t pumped = count("voice.dispatchMsg");
    director->stepFrames(3);
    EXPECT_EQ(count("voice.dispatchMsg"), pumped + 3);
    app.applicationDidFinishLaunching();
    EXPECT_EQ(count("voice.initSDK 0 " + writable + " 00"), 1u);
    director->stepFrames(1);
    // Three frames plus this one make four. A pump registered twice by the second launch would
    // have added two in the last frame.
    EXPECT_EQ(count("voice.dispatchMsg"), pumped + 4);
}

TEST_F(Lifecycle, WithoutAViewOneIsCreatedAndWithoutALogoSceneAnEmptyOneRuns) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    engine::Director* director = engine::Director::getInstance();
    director->stepFrames(1);
    ASSERT_NE(director->getOpenGLView(), nullptr);
    EXPECT_EQ(director->getOpenGLView()->getViewName(), "TavuanMahjong");
    // The test does not choose the frame size of the created view, so the expected class is
    // computed from whatever size it has.
    EXPECT_EQ(DeviceData::get(), DeviceData::classify(director->getOpenGLView()->getFrameSize().width,
                                                      director->getOpenGLView()->getFrameSize().height));
    ASSERT_NE(director->getRunningScene(), nullptr);
    // The fallback scene has a single child, the StartLayer; the cast returns null for a node of
    // another type.
    ASSERT_EQ(director->getRunningScene()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<StartLayer*>(director->getRunningScene()->getChildren()[0]), nullptr);
}

TEST_F(Lifecycle, BackgroundAndForeground) {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    auto* director = engine::Director::getInstance();
    director->stepFrames(1);
    PlaySoundById(1, AudioEngineManager::kNoChair, true, 0);  // no tables loaded: plays nothing
    // Both logs are emptied so that calls made during launch do not count as part of the switch to
    // the background.
    calls_.clear();
    audio_->clearCalls();

    app.applicationDidEnterBackground();
    // The comparison is exact: the game control hears of the change before voice playback stops,
    // and no other call is recorded.
    EXPECT_EQ(calls_, (std::vector<std::string>{"control.onEnterBackground", "voice.stopPlay"}));
    EXPECT_FALSE(director->isAnimating());
    EXPECT_EQ(audio_->callsNamed("pauseBackgroundMusic").size(), 1u);
    director->stepFrames(5);
    EXPECT_EQ(count("voice.dispatchMsg"), 0u);  // the frame loop is stopped

    calls_.clear();
    app.applicationWillEnterForeground();
    EXPECT_EQ(calls_, std::vector<std::string>{"control.onEnterForeground"});
    EXPECT_TRUE(director->isAnimating());
    director->stepFrames(2);
    EXPECT_EQ(count("voice.dispatchMsg"), 2u);
}

TEST_F(Lifecycle, TeardownStopsThePumpAndShutsTheVoiceKitDown) {
    {
        // The inner scope ends the delegate's life here, while the recording kit can still note
        // the release.
        AppDelegate app;
        app.applicationDidFinishLaunching();
    }
    EXPECT_EQ(count("voice.releaseSDK"), 1u);
    calls_.clear();
    engine::Director::getInstance()->stepFrames(3);
    // The Director outlives the delegate and can still be stepped, so a pump left scheduled would
    // show up in these three frames.
    EXPECT_EQ(count("voice.dispatchMsg"), 0u);
}

}  // namespace
