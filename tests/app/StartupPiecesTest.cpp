/*
 * Checks small pieces used while the client starts: the screen shape derived from the frame size,
 * the singleton base, the notification centre, and the replaceable platform kits. Notifications go
 * through the director's event dispatcher and are delivered before the post returns. These pieces
 * keep state for the whole process, so the tests that change the shape, the listeners or the voice
 * kit put it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/DeviceData.h"
#include "app/GameNotifytionCenter.h"
#include "app/Singleton.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "platform/ShareKit.h"
#include "platform/VoiceKit.h"

namespace {

TEST(DeviceData, ScreenShapeFromTheFrameSize) {
    struct Case {
        float width, height;
        int shape;
    };
    // In these rows a ratio of 3:2 gives 0, while 16:9 and 4:3 give 1 and the others 3. 1334 x 750
    // is 1.7787, not exactly 16:9, so the match needs some tolerance. A height of zero must give 3
    // too.
    const std::vector<Case> cases = {
        {1920, 1080, 1}, {960, 640, 0}, {2160, 1080, 3}, {2048, 1536, 1}, {1280, 720, 1}, {1024, 768, 1},
        {1334, 750, 1},  {2436, 1125, 3}, {1440, 960, 0}, {800, 480, 3},  {720, 1280, 3}, {1280, 0, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DeviceData::classify(c.width, c.height), c.shape) << c.width << " x " << c.height;
    }
    // After a reset the shape reads -1, meaning not set yet. The second reset keeps this test's
    // shape from reaching later ones.
    DeviceData::reset();
    EXPECT_EQ(DeviceData::get(), -1);
    DeviceData::setFromFrameSize(960, 640);
    EXPECT_EQ(DeviceData::get(), 0);
    DeviceData::reset();
}

// Counts constructions and Ini() calls separately, because GetInstance() has to run Ini() once
// after the object is built and not again on later calls.
struct Counted : Singleton<Counted> {
    static inline int constructions = 0;
    static inline int inis = 0;
    Counted() { ++constructions; }
    void Ini() override { ++inis; }
};

TEST(Singleton, OneInstanceCreatedOnFirstUseThenIniOnce) {
    // Holds only while nothing earlier in the process has asked for the instance, as both the
    // instance and the counters last for the whole run.
    EXPECT_EQ(Counted::constructions, 0);
    Counted* first = Counted::GetInstance();
    Counted* second = Counted::GetInstance();
    EXPECT_EQ(first, second);
    EXPECT_EQ(Counted::constructions, 1);
    EXPECT_EQ(Counted::inis, 1);
}

class NotifyCenter : public ::testing::Test {
protected:
    // The listeners capture locals of the test by reference, so they must not stay usable after it
    // ends.
    void TearDown() override { engine::Director::getInstance()->reset(); }
};

TEST_F(NotifyCenter, PostRunsEveryListenerBeforeReturningWithThePayload) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::string> heard;
    // A pointer to a local is enough as payload because postNotify runs the listeners before it
    // returns. They are heard in the order they were added, and the one for "OTHER" stays silent.
    int payload = 42;
    dispatcher->addCustomEventListener("EVENT_SERVER_SUCCESS", [&](engine::EventCustom* event) {
        heard.push_back("first:" + std::to_string(*static_cast<int*>(event->getUserData())));
    });
    dispatcher->addCustomEventListener("EVENT_SERVER_SUCCESS", [&](engine::EventCustom*) { heard.push_back("second"); });
    dispatcher->addCustomEventListener("OTHER", [&](engine::EventCustom*) { heard.push_back("other"); });
    GameNotifytionCenter::GetInstance()->postNotify("EVENT_SERVER_SUCCESS", &payload);
    EXPECT_EQ(heard, (std::vector<std::string>{"first:42", "second"}));
    heard.clear();
    GameNotifytionCenter::GetInstance()->postNotify("NOBODY_LISTENS");
    EXPECT_TRUE(heard.empty());
}

// Writes to a list owned by the test, so the calls can still be read after the kit has been
// replaced.
struct RecordingVoiceKit : platform::VoiceKit {
    std::vector<std::string>* calls;
    explicit RecordingVoiceKit(std::vector<std::string>* log) : calls(log) {}
    void dispatchMsg() override { calls->push_back("dispatchMsg"); }
};

TEST(PlatformStandIns, DefaultsDoNothingAndAReplacementIsUsedUntilRemoved) {
    platform::voiceKit().dispatchMsg();  // the default: nothing to see, nothing to crash
    platform::shareKit().initShareSDKConfig({});
    std::vector<std::string> calls;
    platform::setVoiceKit(std::make_unique<RecordingVoiceKit>(&calls));
    platform::voiceKit().dispatchMsg();
    EXPECT_EQ(calls, std::vector<std::string>{"dispatchMsg"});
    // Setting null brings the default back and hands over the kit that was in use. It stays alive
    // in previous, so the unchanged count below shows that calls no longer reach it, not that it
    // is gone.
    auto previous = platform::setVoiceKit(nullptr);
    EXPECT_NE(dynamic_cast<RecordingVoiceKit*>(previous.get()), nullptr);
    platform::voiceKit().dispatchMsg();
    EXPECT_EQ(calls.size(), 1u);
}

}  // namespace
