// UI scripts: loading with line numbers, waits and their time-outs, taps through the touch
// dispatch, text checks, sleeps on the frame clock and the lifecycle commands.
#include <gtest/gtest.h>

#include "apps/tavuan/UiScript.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerKeyboard.h"
#include "engine/input/EventListenerTouchOneByOne.h"
#include "engine/input/Touch.h"
#include "engine/render/Presentation.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Label.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "tests/engine/DirectorFixture.h"
#include "tests/runner/ScriptTestHost.h"

namespace {

using runner::UiScript;
using runnertest::loadScript;
using runnertest::runFrames;
using runnertest::ScriptTestHost;

// GoogleTest builds a new fixture for each test, so the host's clocks, recorded calls and pointer
// start fresh. Cases looped over inside one test share them.
class UiScriptTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        engine::installPresentation();
        scene_ = engine::Scene::create();
        director()->runWithScene(scene_);
        director()->stepFrames(1);
    }

    // rect is in the parent's coordinates, with its origin at the lower left corner; without a
    // parent the panel goes straight into the scene. Panels added later lie in front of earlier
    // ones, which the tests with repeated names rely on. The returned pointer belongs to the node
    // tree.
    engine::LayerColor* addPanel(const std::string& name, const engine::Rect& rect, engine::Node* parent = nullptr) {
        auto* panel = engine::LayerColor::create(engine::Color4B(10, 20, 30, 255), rect.size.width, rect.size.height);
        panel->setPosition(rect.origin);
        panel->setName(name);
        (parent ? parent : scene_)->addChild(panel);
        return panel;
    }

    engine::Scene* scene_ = nullptr;
    ScriptTestHost host_;
};

TEST_F(UiScriptTest, LoadFailsAtTheLineOfAnUnknownCommandOrBadArguments) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"# setup\n\nwait A\nfly away\n", "test.ui:4: unknown command \"fly\""},
        {"wait\n", "test.ui:1: wait expects NAME [SECONDS]"},
        {"wait A soon\n", "test.ui:1: wait SECONDS must be a number"},
        {"tap\n", "test.ui:1: tap expects NAME [N]"},
        {"tap a 0\n", "test.ui:1: tap N must be a whole number from 1"},
        {"tap-at 10\n", "test.ui:1: tap-at expects X Y"},
        {"tap-at 10 north\n", "test.ui:1: tap-at X and Y must be numbers"},
        {"key home\n", "test.ui:1: key unknown key \"home\""},
        {"sleep -1\n", "test.ui:1: sleep SECONDS must be a number"},
        {"shot ../outside\n", "test.ui:1: shot NAME must be a plain file name"},
        {"quit now\n", "test.ui:1: quit expects no arguments"},
        {"expect\n", "test.ui:1: expect expects NAME TEXT"},
        {"wait-text\n", "test.ui:1: wait-text expects NAME TEXT"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(UiScript::parse(c.text, "test.ui", error), nullptr) << c.text;
        // rfind with position 0 can match only at the start, so the message must begin with the
        // expected text but may go on after it.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
}

TEST_F(UiScriptTest, WaitEndsWhenTheNodeIsShownAndGoneWhenItIsHidden) {
    auto script = loadScript("wait Dialog\ngone Dialog\n");
    // No Dialog exists yet, and no real time passes in these frames, so the wait can't time out.
    EXPECT_EQ(runFrames(*script, host_, 3), UiScript::Status::Running);
    engine::LayerColor* dialog = addPanel("Dialog", engine::Rect(0, 0, 10, 10));
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Running);  // now waits for it to go
    dialog->setVisible(false);
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Finished);
}

// The child's own flag stays visible here; being shown depends on its ancestors as well.
TEST_F(UiScriptTest, WaitDoesNotSeeANodeUnderAHiddenParent) {
    engine::LayerColor* parent = addPanel("Parent", engine::Rect(0, 0, 10, 10));
    addPanel("Child", engine::Rect(0, 0, 5, 5), parent);
    parent->setVisible(false);
    auto script = loadScript("wait Child 1\n");
    // 200 frames of 0.01 s make 2 s of real time, twice the limit, so the script has to end one
    // way or the other.
    EXPECT_EQ(runFrames(*script, host_, 200, 0.01), UiScript::Status::Failed);
}

TEST_F(UiScriptTest, TimeOutsNameTheLineAndWhatWasAwaited) {
    addPanel("Present", engine::Rect(0, 0, 10, 10));
    struct Case {
        const char* text;
        const char* failure;
    };
    const Case cases[] = {
        {"# first\nwait Present\n\nwait Missing 0.5\n",
         "test.ui:4: wait Missing 0.5: timed out after 0.5 s waiting for a visible node named Missing"},
        {"gone Present 2\n", "test.ui:1: gone Present 2: timed out after 2 s waiting for no visible node named Present"},
    };
    for (const Case& c : cases) {
        auto script = loadScript(c.text);
        // The cases share one host, so its clock is set back for each.
        host_.real = 0;
        // Real time, not the frame clock, bounds a wait: 0.1 s of real time per frame here.
        EXPECT_EQ(runFrames(*script, host_, 4), UiScript::Status::Running) << c.text;
        // Up to 10 s of real time, well past the limits of 0.5 s and 2 s; runFrames stops as soon
        // as the script fails.
        EXPECT_EQ(runFrames(*script, host_, 100, 0.1), UiScript::Status::Failed) << c.text;
        EXPECT_EQ(script->failure(), c.failure);
    }
}

TEST_F(UiScriptTest, WaitUsesTenSecondsWhenNoneAreGiven) {
    auto script = loadScript("wait Missing\n");
    // The host's clock stands at about 9.9 s here and would reach 10.2 s after three more frames.
    // The first tick already comes at 0.1 s, so a limit counted from there runs out at about 10.1
    // s, still inside the second call.
    EXPECT_EQ(runFrames(*script, host_, 99, 0.1), UiScript::Status::Running);
    EXPECT_EQ(runFrames(*script, host_, 3, 0.1), UiScript::Status::Failed);
}

TEST_F(UiScriptTest, TapTouchesTheCentreOfTheFrontmostNodeThroughTheDispatch) {
    // The view letter-boxes a taller frame: the tap goes through the frame conversion and back.
    director()->setOpenGLView(engine::GLView::createWithRect("test", engine::Rect(0, 0, 1000, 1000)));
    // SHOW_ALL scales by the smaller of 1000/1280 and 1000/720, that is 0.78125. The picture is
    // then 1000 by 562.5, with bars of 218.75 above and below, so a tap that skipped the
    // conversion in one direction would land elsewhere.
    director()->getOpenGLView()->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::SHOW_ALL);
    addPanel("Target", engine::Rect(0, 0, 50, 50));  // behind, same name
    engine::LayerColor* front = addPanel("Target", engine::Rect(100, 200, 300, 100));

    std::vector<std::string> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        // Adding 0.5 before the cast rounds to the nearest whole number, since the way through the
        // frame's scale can leave a value such as 249.99.
        seen.push_back("began " + std::to_string(static_cast<int>(touch->getLocation().x + 0.5f)) + "," +
                       std::to_string(static_cast<int>(touch->getLocation().y + 0.5f)));
        // Claims the touch; a listener that returns false here is not told of its end.
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch*, engine::Event*) { seen.push_back("ended"); };
    // The listener does no hit test of its own, so the coordinates prove which panel was aimed at:
    // the front one has its centre at 100 + 150, 200 + 50, the one behind at 25, 25.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, front);

    auto script = loadScript("tap Target\n");
    // A tap takes two ticks, the touch going down in the first and up in the second, so a frame
    // runs in between as it would under a real finger.
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Running);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 250,250"}));
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Finished);
    EXPECT_EQ(seen, (std::vector<std::string>{"began 250,250", "ended"}));
}

TEST_F(UiScriptTest, PressKeepsTheTouchDownWhileTheNextCommandsRunUntilRelease) {
    engine::LayerColor* target = addPanel("Target", engine::Rect(100, 200, 300, 100));
    std::vector<std::string> seen;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch*, engine::Event*) {
        seen.push_back("began");
        return true;
    };
    listener->onTouchEnded = [&](engine::Touch* touch, engine::Event*) {
        seen.push_back("ended " + std::to_string(static_cast<int>(touch->getLocation().x + 0.5f)) + "," +
                       std::to_string(static_cast<int>(touch->getLocation().y + 0.5f)));
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, target);

    auto script = loadScript("press Target\nsleep 1\nrelease\n");
    // 30 frames are about half a second on the frame clock, so the one-second sleep is still
    // running; the next 60 take it past its end and on to the release.
    EXPECT_EQ(runFrames(*script, host_, 30), UiScript::Status::Running);
    EXPECT_EQ(seen, (std::vector<std::string>{"began"})) << "still down while the sleep runs";
    // The pressed state lives in the host's pointer rather than in the script command, which is
    // how it lasts from one line to another.
    EXPECT_TRUE(host_.pointer().isPressed());
    EXPECT_EQ(runFrames(*script, host_, 60), UiScript::Status::Finished);
    EXPECT_EQ(seen, (std::vector<std::string>{"began", "ended 250,250"})) << "let go where it began";

    // The first script has let go, so the shared pointer is up again and a second release has
    // nothing to end.
    auto stray = loadScript("release\n");
    EXPECT_EQ(runFrames(*stray, host_, 2), UiScript::Status::Failed);
    EXPECT_EQ(stray->failure(), "test.ui:1: release: no touch is down (press starts one)");
}

TEST_F(UiScriptTest, TapPressesAButtonThatActsOnRelease) {
    auto* button = engine::ui::Button::create();
    // The button has no picture to take a size from, so fitting to content is switched off and the
    // size set by hand.
    button->ignoreContentAdaptWithSize(false);
    button->setContentSize(engine::Size(200, 80));
    button->setPosition(engine::Vec2(640, 360));
    button->setName("Button_Go");
    int clicks = 0;
    button->addClickEventListener([&](engine::Ref*) { ++clicks; });
    scene_->addChild(button);

    // The first tap finds the button by name, the second hits the same spot by coordinates, the
    // point given to setPosition.
    auto script = loadScript("tap Button_Go\ntap-at 640 360\n");
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Running);
    EXPECT_EQ(clicks, 0);  // pressed, not yet released
    EXPECT_EQ(runFrames(*script, host_, 10), UiScript::Status::Finished);
    EXPECT_EQ(clicks, 2);
}

// The numbers count visible nodes of the name, starting at 1 with the one furthest back. The rows'
// centres are at 625, 525 and 425; with the middle one hidden, number 1 is 625, number 2 is 425
// and number 3 does not exist.
TEST_F(UiScriptTest, TapWithANumberPicksThatNodeOfTheNameFromTheBack) {
    addPanel("Row", engine::Rect(0, 600, 100, 50));
    addPanel("Row", engine::Rect(0, 500, 100, 50))->setVisible(false);
    engine::LayerColor* third = addPanel("Row", engine::Rect(0, 400, 100, 50));
    std::vector<float> began;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](engine::Touch* touch, engine::Event*) {
        began.push_back(touch->getLocation().y);
        // Refusing the touch is enough to note where it began, and the script goes on to its next
        // tap regardless.
        return false;
    };
    // Attached to the third row but without a hit test, so it also notes the tap on the first.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, third);
    auto script = loadScript("tap Row 2\ntap Row 1\ntap Row 3\n");
    EXPECT_EQ(runFrames(*script, host_, 10), UiScript::Status::Failed);
    EXPECT_EQ(began, (std::vector<float>{425, 625}));  // the hidden row is not counted
    EXPECT_EQ(script->failure(), "test.ui:3: tap Row 3: fewer than 3 visible nodes named Row");
}

TEST_F(UiScriptTest, TapFailsWhenNoVisibleNodeHasTheName) {
    addPanel("Hidden", engine::Rect(0, 0, 10, 10))->setVisible(false);
    auto script = loadScript("tap Hidden\n");
    // Unlike a wait, a tap doesn't give the node time to appear: the script fails although the
    // real clock has not moved.
    EXPECT_EQ(runFrames(*script, host_, 2), UiScript::Status::Failed);
    EXPECT_EQ(script->failure(), "test.ui:1: tap Hidden: no visible node named Hidden");
}

TEST_F(UiScriptTest, ExpectComparesTheShownTextExactly) {
    auto* label = engine::Label::createWithSystemFont("ID:100234", "Arial", 20);
    label->setName("Text_ID");
    scene_->addChild(label);
    struct Case {
        const char* text;
        UiScript::Status status;
        const char* failure;
    };
    // "ID:10023" is the beginning of the shown text, so a comparison by prefix or by content would
    // wrongly accept it. A missing node has a message of its own, separate from the one for
    // differing text.
    const Case cases[] = {
        {"expect Text_ID ID:100234\n", UiScript::Status::Finished, ""},
        {"expect Text_ID ID:10023\n", UiScript::Status::Failed,
         "test.ui:1: expect Text_ID ID:10023: Text_ID shows \"ID:100234\", not \"ID:10023\""},
        {"expect Text_Gone x\n", UiScript::Status::Failed, "test.ui:1: expect Text_Gone x: no visible node named Text_Gone"},
    };
    for (const Case& c : cases) {
        auto script = loadScript(c.text);
        EXPECT_EQ(runFrames(*script, host_, 2), c.status) << c.text;
        EXPECT_EQ(script->failure(), c.failure);
    }
}

// The label has two blanks in a row. Splitting the line into words and joining them with single
// blanks would change the text and make the comparison fail.
TEST_F(UiScriptTest, ExpectKeepsBlanksInsideTheText) {
    auto* label = engine::Label::createWithSystemFont("房间号  123456", "Arial", 20);
    label->setName("Text_Room");
    scene_->addChild(label);
    auto script = loadScript("expect Text_Room 房间号  123456\n");
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Finished) << script->failure();
}

TEST_F(UiScriptTest, WaitTextWaitsForTheTextUntilTenSecondsOfRealTimeHavePassed) {
    auto* label = engine::Label::createWithSystemFont("", "Arial", 20);
    label->setName("Text_Cards");
    scene_->addChild(label);
    auto script = loadScript("wait-text Text_Cards 20\nwait-text Text_Cards 21\n");
    host_.real = 0;
    // The label exists but is still empty, and a differing text counts as not yet rather than as a
    // failure.
    EXPECT_EQ(runFrames(*script, host_, 5, 0.1), UiScript::Status::Running);
    label->setString("20");
    // The first line is met at about 0.6 s and the clock ends near 10.4 s. Had the ten seconds
    // been counted from the start of the script, it would have failed by now, so the second line
    // must have a limit of its own.
    EXPECT_EQ(runFrames(*script, host_, 99, 0.1), UiScript::Status::Running) << "on to the second line";
    // Takes the clock to about 10.7 s, some 10.1 s after the second line began.
    EXPECT_EQ(runFrames(*script, host_, 3, 0.1), UiScript::Status::Failed);
    EXPECT_EQ(script->failure(), "test.ui:2: wait-text Text_Cards 21: timed out waiting: Text_Cards shows \"20\", not \"21\"");
}

TEST_F(UiScriptTest, SleepCountsFrameClockSeconds) {
    auto script = loadScript("sleep 0.5\n");
    // Half a second is 30 frames at 60 frames a second, so 29 are too few and 31 enough, with a
    // frame to spare on both sides for rounding. The host's real clock stands still throughout.
    EXPECT_EQ(runFrames(*script, host_, 29), UiScript::Status::Running);
    EXPECT_EQ(runFrames(*script, host_, 2), UiScript::Status::Finished);
}

TEST_F(UiScriptTest, LifecycleCommandsReachTheRunnerAndQuitEndsTheScript) {
    auto script = loadScript("background\nforeground\nquit\nbackground\n");
    EXPECT_EQ(runFrames(*script, host_, 5), UiScript::Status::Finished);
    // The second "background" is missing because lines after quit are not run, even with frames
    // left.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"background", "foreground", "quit"}));
}

TEST_F(UiScriptTest, KeyBackReachesTheKeyListeners) {
    int backs = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode code, engine::Event*) {
        // Counts releases, not presses, and the script finishes in one frame, so the command has
        // to send the key down and up within a single tick.
        if (code == engine::EventKeyboard::KeyCode::KEY_BACK) ++backs;
    };
    // Bound to the scene, so the key has to come through the director's event dispatcher, the same
    // way the taps do.
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene_);
    auto script = loadScript("key back\n");
    EXPECT_EQ(runFrames(*script, host_, 1), UiScript::Status::Finished);
    EXPECT_EQ(backs, 1);
}

}  // namespace
