// What the table tells without asking: the notice strip with its queue, and the countdown while a
// player is away, on a table scene of this process.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Label.h"
#include "gametable/GameControl.h"
#include "gametable/NetworkProcessCenter.h"
#include "gametable/TAVU_NoticeLayer.h"
#include "gametable/WeChat_PromptLayer.h"
#include "net/protocol/messages/TableMessages.h"
#include "net/protocol/messages/TextMessages.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/WireText.h"
#include "tests/gametable/TableFixture.h"

namespace {

// Checks the notice strip and the away countdown against two clocks. step moves the engine's time,
// which drives the strip, while wallSeconds is handed to the countdown prompt through a hook; pass
// moves both. Some tests feed a strip made here or call the prompt directly, others send server
// records to the table and look at what it put up. The hook and the countdown's end time outlive a
// test, so TearDown clears both.
class TableNotices : public tabletest::TableTest {
protected:
    void SetUp() override {
        TableTest::SetUp();
        openWaitingTable();
        WeChat_PromptLayer::setWallClockForTests([this] { return wallSeconds; });
    }
    void TearDown() override {
        // The hook captured this fixture, so it has to go before the fixture does; a later call
        // would read a destroyed object.
        WeChat_PromptLayer::setWallClockForTests(nullptr);
        GameControl::GetInstance()->setCountdownEndTime(0);
        TableTest::TearDown();
    }

    // Made on first use and kept, so repeated calls within a test reach the same strip. It starts
    // hidden, and the tests show it before adding text.
    TAVU_NoticeLayer* strip() {
        if (!strip_) {
            strip_ = TAVU_NoticeLayer::create();
            strip_->setVisible(false);
            center()->addChild(strip_, 50);
        }
        return strip_;
    }
    engine::Label* noticeText() { return dynamic_cast<engine::Label*>(strip()->findDescendantByName(TAVU_NoticeLayer::kTextName)); }
    // The text running now, or "" while none shows.
    std::string running() {
        engine::Label* label = noticeText();
        // The label is checked as well as the strip, because between two texts the strip stays
        // visible while nothing runs.
        return strip()->isVisible() && label->isVisible() ? label->getString() : std::string();
    }
    std::string countdown() {
        engine::Node* prompt = center()->getChildByName(WeChat_PromptLayer::kName);
        // A marker that no countdown text can equal, so a missing prompt is not mistaken for one
        // standing at "00:00".
        if (prompt == nullptr) return "(none)";
        return dynamic_cast<engine::Label*>(prompt->findDescendantByName(WeChat_PromptLayer::kCountdownName))->getString();
    }
    // The engine's clock and the wall clock together, as on a device in the foreground.
    void pass(int seconds) {
        for (int i = 0; i < seconds; ++i) {
            // The wall clock moves first, so an update during the step already reads the new
            // second.
            ++wallSeconds;
            step(1.0);
        }
    }

    void systemMessage(uint16_t type, const std::string& text) {
        _CMD_GR_Message record{};
        record.wMessageType = type;
        // The record carries its text in GBK, so the UTF-8 literal is converted on the way in, as
        // a server's message would arrive.
        protocol::utf8ToGbkField(text, record.szContent);
        center()->TabaleSystemMessage(GameMessage::createWithNoAutoRelease(record));
    }
    // The strip the table made for its notices, or null.
    TAVU_NoticeLayer* tableStrip() const {
        return dynamic_cast<TAVU_NoticeLayer*>(center()->getChildByName(TAVU_NoticeLayer::kName));
    }

    long wallSeconds = 1700000000;
    TAVU_NoticeLayer* strip_ = nullptr;
};

TEST_F(TableNotices, TheStripShowsQueuedTextsInOrderOnOneLineThenHides) {
    strip()->setVisible(true);
    // The line break has to come out as a space, and the empty text that follows must take no turn
    // of its own.
    strip()->addMessage("first\nnotice");
    strip()->addMessage("");
    strip()->addMessage("second");
    strip()->addMessage("third");
    step(0.1);
    EXPECT_EQ(running(), "first notice");
    std::vector<std::string> seen = {running()};
    // The limit of 400 tenths is 40 seconds, room for three runs of ten seconds with a second's
    // wait after each; it also ends the loop if the strip never hides.
    for (int tenth = 0; tenth < 400 && strip()->isVisible(); ++tenth) {
        step(0.1);
        const std::string now = running();
        // Blank gaps are skipped and a text still running is not added again, so the list holds
        // one entry per run.
        if (!now.empty() && now != seen.back()) seen.push_back(now);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"first notice", "second", "third"}));
    EXPECT_FALSE(strip()->isVisible()) << "hidden once the queue is empty";

    strip()->setVisible(true);
    strip()->addMessage("again");
    step(0.1);
    EXPECT_EQ(running(), "again") << "an idle strip shows a new text at once";
}

TEST_F(TableNotices, AShortTextRunsTenSecondsAndAWideOneLongerByItsWidth) {
    EXPECT_EQ(TAVU_NoticeLayer::scrollSeconds(300, 600), 10.0f);
    EXPECT_EQ(TAVU_NoticeLayer::scrollSeconds(600, 600), 10.0f);
    // Twice the window's width takes twice the ten seconds. Half the width, as in the first check,
    // still takes ten and not five.
    EXPECT_EQ(TAVU_NoticeLayer::scrollSeconds(1200, 600), 20.0f);

    strip()->setVisible(true);
    strip()->addMessage("short");
    strip()->addMessage("next");
    // At 10.5 seconds the run of ten is over but the second's wait is not; the 0.6 added below
    // makes 11.1, past the wait.
    step(10.5);
    EXPECT_EQ(running(), "") << "run over, waiting its second";
    step(0.6);
    EXPECT_EQ(running(), "next");

    std::string wide;
    for (int i = 0; i < 60; ++i) wide += "公告";
    // Lets "next" finish and the strip fall idle, so the wide text starts at once and its time is
    // measured from its own start.
    step(12);
    strip()->setVisible(true);
    strip()->addMessage(wide);
    step(10.5);
    EXPECT_EQ(running(), wide) << "a text wider than the window takes longer than ten seconds";
}

TEST_F(TableNotices, TheCountdownShowsMinutesAndSecondsAndRestartsInPlace) {
    struct Case {
        long seconds;
        const char* text;
    } cases[] = {{75, "01:15"}, {600, "10:00"}, {59, "00:59"}, {0, "00:00"}, {-5, "00:00"}};
    for (const Case& c : cases) EXPECT_EQ(WeChat_PromptLayer::getTimeToString(c.seconds), c.text) << c.seconds;

    WeChat_PromptLayer::createToLayer(75, center());
    EXPECT_EQ(countdown(), "01:15");
    pass(5);
    EXPECT_EQ(countdown(), "01:10");
    // A second call while the prompt is up must restart that prompt and not add another, which the
    // count of children confirms.
    WeChat_PromptLayer::createToLayer(30, center());
    EXPECT_EQ(countdown(), "00:30");
    size_t prompts = 0;
    for (engine::Node* child : center()->getChildren()) prompts += child->getName() == WeChat_PromptLayer::kName ? 1 : 0;
    EXPECT_EQ(prompts, 1u);
    pass(31);
    EXPECT_EQ(countdown(), "00:00");
    EXPECT_EQ(GameControl::GetInstance()->getCountdownEndTime(), 0) << "the end time is cleared at zero";
    pass(3);
    EXPECT_EQ(countdown(), "00:00") << "it stays until the table removes it";
    WeChat_PromptLayer::removeFromLayer(center());
    EXPECT_EQ(countdown(), "(none)");
}

TEST_F(TableNotices, TheCountdownCountsTheTimeSpentInTheBackground) {
    WeChat_PromptLayer::createToLayer(75, center());
    pass(10);
    EXPECT_EQ(countdown(), "01:05");
    engine::Director::getInstance()->stopAnimation();
    // Only the wall clock counts these 30 seconds. With the 10 before them, 75 - 40 leaves 35,
    // shown after one more engine step that leaves the wall clock alone.
    wallSeconds += 30;
    step(30);
    engine::Director::getInstance()->startAnimation();
    step(1.0);
    EXPECT_EQ(countdown(), "00:35");
    // The end is fixed as a point in time when the countdown starts, so a pause does not move it.
    EXPECT_EQ(GameControl::GetInstance()->getCountdownEndTime(), 1700000000 + 75);
}

TEST_F(TableNotices, ATableNoticeRunsInTheStripButGreetingsDoNot) {
    struct Case {
        uint16_t type;
        const char* text;
        bool shown;
    } cases[] = {
        {protocol::room::SMT_INFO, "", false},
        {protocol::room::SMT_INFO, "欢迎你进入房间", false},
        {protocol::room::SMT_INFO, "玩家正在观看您游戏", false},
        {protocol::room::SMT_EJECT, "服务器维护", false},  // a one-button prompt instead
        {protocol::room::SMT_INFO, "今晚十点服务器维护", true},
    };
    // The row that shows comes last, because its notice stays up and would make a later hidden row
    // fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        systemMessage(c.type, c.text);
        step(0.1);
        TAVU_NoticeLayer* made = tableStrip();
        const auto* label = made ? dynamic_cast<engine::Label*>(made->findDescendantByName(TAVU_NoticeLayer::kTextName))
                                 : nullptr;
        const bool running = made && made->isVisibleInTree() && label && label->isVisibleInTree();
        EXPECT_EQ(running, c.shown);
        if (c.shown) {
            EXPECT_EQ(label->getString(), c.text);
        }
    }
    // The one strip queues what comes next, and hides when all has run.
    systemMessage(protocol::room::SMT_INFO, "维护延后");
    // The second notice was sent while the first was running. After 12 seconds the first run and
    // its wait are over and the second is on; 12 more end that too.
    step(12);
    EXPECT_EQ(dynamic_cast<engine::Label*>(tableStrip()->findDescendantByName(TAVU_NoticeLayer::kTextName))->getString(),
              "维护延后");
    step(12);
    EXPECT_FALSE(tableStrip()->isVisible());
}

TEST_F(TableNotices, TheTableInformationShowsTheAwayCountdownUntilItReportsNone) {
    tableInfo(1, 4, 0, 0, 75);
    EXPECT_EQ(countdown(), "01:15");
    pass(5);
    tableInfo(1, 4, 0, 0, 40);
    EXPECT_EQ(countdown(), "00:40") << "restarted in place by the next report";
    tableInfo(1, 4, 0, 0, 0);
    EXPECT_EQ(countdown(), "(none)");
    // Read as a signed 32-bit number this would be -1, and a negative time prints as "00:00"; the
    // checks rule out both that and a missing prompt.
    tableInfo(1, 4, 0, 0, 0xFFFFFFFF);  // a count no int holds
    EXPECT_NE(countdown(), "(none)");
    EXPECT_NE(countdown(), "00:00");
}

}  // namespace
