/*
 * Drives the director frame by frame on the manual clock and checks scene changes, fades,
 * rendering and view scaling. Scenes write their hooks into a journal owned by the fixture, and
 * the tests compare that journal after stepping. Scene requests are queued and take effect inside
 * a later or the current frame, so a test steps before it looks at the result. The base fixture
 * resets the director around each test, which keeps scenes, views and intervals from leaking
 * between them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/FrameRenderer.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionScene.h"

namespace {

using engine::RefPtr;
using engine::Scene;

// Records its own hooks into a shared journal.
class JournalScene : public Scene {
public:
    // The scene comes back autoreleased, so the caller owns no reference. A test that looks at a
    // scene after the director has let it go must hold it in a RefPtr.
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        auto* scene = new JournalScene(name, journal);
        scene->init();
        scene->autorelease();
        return scene;
    }
    // In these hooks the base class runs first, so an entry means its part of the hook is already
    // done.
    void onEnter() override {
        Scene::onEnter();
        journal_->push_back(name_ + " enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        journal_->push_back(name_ + " ready");
    }
    void onExit() override {
        Scene::onExit();
        journal_->push_back(name_ + " exit");
    }
    void cleanup() override {
        Scene::cleanup();
        journal_->push_back(name_ + " cleanup");
    }

private:
    JournalScene(std::string name, std::vector<std::string>* journal)
        : name_(std::move(name)), journal_(journal) {}
    std::string name_;
    // Borrowed from the fixture, which is destroyed after TearDown, so hooks that run during the
    // final reset still have somewhere to write.
    std::vector<std::string>* journal_;
};

class DirectorSceneTest : public enginetest::DirectorTest {
protected:
    JournalScene* scene(const std::string& name) { return JournalScene::create(name, &journal); }
    // Empties the journal while handing it over, so the next comparison covers only what happened
    // since.
    std::vector<std::string> takeJournal() {
        std::vector<std::string> taken;
        taken.swap(journal);
        return taken;
    }
    std::vector<std::string> journal;
};

// The request alone changes nothing: there is no running scene before the first step, and a stays
// on until the step after replaceScene. The old scene exits and is cleaned up before the new one
// enters. Without a transition, "ready" follows "enter" in the same frame.
TEST_F(DirectorSceneTest, SceneChangesTakeEffectOnTheNextFrame) {
    JournalScene* a = scene("a");
    director()->runWithScene(a);
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_TRUE(journal.empty());
    director()->stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"a enter", "a ready"}));

    JournalScene* b = scene("b");
    director()->replaceScene(b);
    EXPECT_EQ(director()->getRunningScene(), a);
    director()->stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), b);
    EXPECT_EQ(takeJournal(),
              (std::vector<std::string>{"a exit", "a cleanup", "b enter", "b ready"}));
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
}

TEST_F(DirectorSceneTest, PushedOverSceneWaitsWithItsTimersAndComesBackOnPop) {
    JournalScene* lobby = scene("lobby");
    int lobbyTicks = 0;
    lobby->schedule([&](float) { ++lobbyTicks; }, "tick");
    director()->runWithScene(lobby);
    director()->stepFrames(1);
    director()->pushScene(scene("table"));
    director()->stepFrames(1);
    EXPECT_EQ(director()->getSceneStackDepth(), 2u);
    takeJournal();
    // Taken after the push has taken effect, so ticks from before the lobby was covered do not
    // count.
    int ticksWhileCovered = lobbyTicks;
    director()->stepFrames(10);
    EXPECT_EQ(lobbyTicks, ticksWhileCovered);  // exited, not running

    director()->popScene();
    director()->stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), lobby);
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
    // The lobby enters again without ever having been cleaned up, which is why its timer still
    // exists.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"table exit", "table cleanup",
                                                       "lobby enter", "lobby ready"}));
    director()->stepFrames(3);
    // Three frames give three ticks; the frame that carried out the pop added none.
    EXPECT_EQ(lobbyTicks, ticksWhileCovered + 3);  // its schedule survived the push
}

TEST_F(DirectorSceneTest, PopToRootCleansTheMiddleScenes) {
    director()->runWithScene(scene("root"));
    director()->stepFrames(1);
    director()->pushScene(scene("middle"));
    director()->stepFrames(1);
    director()->pushScene(scene("top"));
    director()->stepFrames(1);
    takeJournal();
    director()->popToRootScene();
    director()->stepFrames(1);
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
    // The middle scene gets no "exit" here because it already exited when top covered it. It still
    // needs its cleanup, and that comes before top leaves.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"middle cleanup", "top exit",
                                                       "top cleanup", "root enter",
                                                       "root ready"}));
}

// With no scene left below, the pop ends the director instead of leaving it running on an empty
// stack.
TEST_F(DirectorSceneTest, PoppingTheLastSceneEndsTheDirector) {
    director()->runWithScene(scene("only"));
    director()->stepFrames(1);
    takeJournal();
    director()->popScene();
    director()->stepFrames(1);
    EXPECT_TRUE(director()->isEnded());
    EXPECT_FALSE(director()->isAnimating());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"only exit", "only cleanup"}));
}

TEST_F(DirectorSceneTest, FadeReplacementHandsOverAfterItsDuration) {
    // Held here because the director drops the logo when the fade ends, and isRunning() is still
    // asked afterwards.
    RefPtr<JournalScene> logo = scene("logo");
    director()->runWithScene(logo.get());
    director()->stepFrames(1);
    JournalScene* entry = scene("entry");
    auto* fade = engine::TransitionFade::create(1.0f, entry);
    director()->replaceScene(fade);
    // Discards the logo's own enter and ready entries; the replacement has written nothing yet.
    takeJournal();

    director()->stepFrames(1);  // the transition starts: the new scene enters at once
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_EQ(takeJournal(), std::vector<std::string>{"entry enter"});
    // Both scenes are running during the fade, and event dispatch is off until it ends.
    EXPECT_TRUE(logo->isRunning());
    EXPECT_FALSE(director()->getEventDispatcher()->isEnabled());

    director()->stepFrames(30);  // half way: fully covered, the picture switches
    EXPECT_EQ(fade->getFadeLayer()->getOpacity(), 255);
    EXPECT_TRUE(fade->isShowingInScene());

    // Together with the 30 frames above this makes 59 since the start, one short of the 60 that
    // fill a second, so the fade must still be on.
    director()->stepFrames(29);
    EXPECT_EQ(director()->getRunningScene(), fade);
    EXPECT_TRUE(journal.empty());
    director()->stepFrames(1);  // one second after the transition started
    EXPECT_EQ(director()->getRunningScene(), entry);
    // The new scene entered when the fade began, so only its "ready" is left, and it comes after
    // the old scene has gone.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"logo exit", "logo cleanup",
                                                       "entry ready"}));
    EXPECT_FALSE(logo->isRunning());
    EXPECT_TRUE(entry->isRunning());
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
    EXPECT_EQ(director()->getSceneStackDepth(), 1u);
}

// A request made by a timer is carried out within that same frame, so the fade's time starts
// there. At 0.5 s it lasts 30 frames: after 29 more it is still running, and the 30th hands over
// to entry.
TEST_F(DirectorSceneTest, FadeAskedForDuringAFrameCountsFromThatFrame) {
    director()->runWithScene(scene("logo"));
    director()->stepFrames(1);
    JournalScene* entry = scene("entry");
    // The logo's first-frame work asks for the fade from inside a timer, as start-up does.
    director()->getRunningScene()->scheduleOnce(
        [entry](float) {
            engine::Director::getInstance()->replaceScene(
                engine::TransitionFade::create(0.5f, entry));
        },
        0.0f, "leave");
    // This frame runs the timer and starts the fade.
    director()->stepFrames(1);
    EXPECT_NE(director()->getRunningScene(), entry);
    director()->stepFrames(29);
    EXPECT_NE(director()->getRunningScene(), entry);
    director()->stepFrames(1);
    EXPECT_EQ(director()->getRunningScene(), entry);
}

TEST_F(DirectorSceneTest, SceneReplacedDuringAFadeNeverRunsTheFadesScene) {
    director()->runWithScene(scene("a"));
    director()->stepFrames(1);
    // Held so that b can still be asked whether it runs after the director has dropped it.
    RefPtr<JournalScene> b = scene("b");
    director()->replaceScene(engine::TransitionFade::create(1.0f, b.get()));
    director()->stepFrames(10);
    director()->replaceScene(scene("c"));
    takeJournal();
    director()->stepFrames(1);
    // Scene b had entered with the fade, so it must exit and be cleaned up like a, but it never
    // gets "ready" because the fade did not finish.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"a exit", "a cleanup", "b exit",
                                                       "b cleanup", "c enter", "c ready"}));
    EXPECT_FALSE(b->isRunning());
    // Two seconds of frames, well past the end of the one-second fade.
    director()->stepFrames(120);  // the abandoned fade's timing does nothing later
    EXPECT_EQ(takeJournal(), std::vector<std::string>{});
}

TEST_F(DirectorSceneTest, EndExitsEverySceneAndStopsTheLoop) {
    director()->runWithScene(scene("a"));
    director()->stepFrames(1);
    director()->pushScene(scene("b"));
    director()->stepFrames(1);
    int ticks = 0;
    // Serves only as a unique address under which the timer is registered.
    int target = 0;
    director()->getScheduler()->schedule([&](float) { ++ticks; }, &target, 0.0f, false, "t");
    takeJournal();
    director()->end();
    director()->stepFrames(3);
    EXPECT_TRUE(director()->isEnded());
    // The end is handled before timers run, so the pending timer does not fire even in the first
    // frame stepped after end().
    EXPECT_EQ(ticks, 0);
    // Scene a exited when b was pushed over it, so now it is only cleaned up.
    EXPECT_EQ(takeJournal(), (std::vector<std::string>{"b exit", "b cleanup", "a cleanup"}));
}

// Keeps plain addresses for comparison and does not keep the scenes alive.
struct RecordingRenderer : engine::FrameRenderer {
    std::vector<Scene*> frames;
    void renderFrame(Scene& scene) override { frames.push_back(&scene); }
};

TEST_F(DirectorSceneTest, AttachedRendererDrawsTheRunningSceneOncePerFrame) {
    RecordingRenderer renderer;
    director()->setFrameRenderer(&renderer);
    director()->stepFrames(2);  // nothing to draw yet
    JournalScene* a = scene("a");
    director()->runWithScene(a);
    director()->stepFrames(3);
    // The first of the three frames already draws a, so the scene change happens before drawing.
    // The two earlier frames had no scene and must leave no entry.
    EXPECT_EQ(renderer.frames, (std::vector<Scene*>{a, a, a}));
}

struct LetterboxCase {
    float frameWidth, frameHeight;
    engine::Rect viewport;  // where 1280 x 720 lands in the frame
    float scale;
};

TEST_F(DirectorSceneTest, DesignResolutionIsLetterboxedForAnyFrame) {
    // The smaller of the two ratios sets the scale, and the leftover space is split evenly. For
    // 960 x 640 the ratios are 0.75 and 0.889, so the picture is 540 high with bars of (640 - 540)
    // / 2 = 50. For 2160 x 1080 they are 1.6875 and 1.5, giving a width of 1920 and bars of 120.
    const LetterboxCase cases[] = {
        {1280, 720, {0, 0, 1280, 720}, 1.0f},
        {1920, 1080, {0, 0, 1920, 1080}, 1.5f},
        {960, 640, {0, 50, 960, 540}, 0.75f},        // 3:2, bars top and bottom
        {2160, 1080, {120, 0, 1920, 1080}, 1.5f},    // 2:1, bars left and right
        {2048, 1536, {0, 192, 2048, 1152}, 1.6f},    // 4:3
        {720, 1280, {0, 437.5f, 720, 405}, 0.5625f}, // portrait frame
    };
    for (const auto& c : cases) {
        engine::GLView* view = engine::GLView::create("TavuanMahjong");
        view->setFrameSize(c.frameWidth, c.frameHeight);
        view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::SHOW_ALL);
        director()->setOpenGLView(view);
        const std::string name = std::to_string(c.frameWidth) + "x" + std::to_string(c.frameHeight);
        // Bars take nothing from the design area, so these values stay the same for all frame
        // shapes.
        EXPECT_EQ(director()->getVisibleSize(), engine::Size(1280, 720)) << name;
        EXPECT_EQ(director()->getVisibleOrigin(), engine::Vec2::ZERO) << name;
        EXPECT_EQ(director()->getWinSize(), engine::Size(1280, 720)) << name;
        engine::Rect viewport = view->getViewPortRect();
        EXPECT_NEAR(viewport.origin.x, c.viewport.origin.x, 1e-3) << name;
        EXPECT_NEAR(viewport.origin.y, c.viewport.origin.y, 1e-3) << name;
        EXPECT_NEAR(viewport.size.width, c.viewport.size.width, 1e-3) << name;
        EXPECT_NEAR(viewport.size.height, c.viewport.size.height, 1e-3) << name;
        EXPECT_NEAR(view->getScaleX(), c.scale, 1e-5) << name;
        EXPECT_NEAR(view->getScaleY(), c.scale, 1e-5) << name;
        // The top-left corner of the design area in the window maps to design (0, 720).
        engine::Vec2 corner = view->convertFramePointToDesign(
            {viewport.getMinX(), c.frameHeight - viewport.getMaxY()});
        // The viewport measures y from the bottom and a frame point from the top, hence the
        // subtraction. For 960 x 640 the viewport's top is at 590, so the point lies 640 - 590 =
        // 50 below the window's top edge.
        EXPECT_TRUE(corner.fuzzyEquals({0, 720}, 1e-2f)) << name;
    }
}

TEST_F(DirectorSceneTest, NoBorderCropsTheVisibleArea) {
    engine::GLView* view = engine::GLView::create("crop");
    view->setFrameSize(960, 640);
    view->setDesignResolutionSize(1280, 720, engine::ResolutionPolicy::NO_BORDER);
    director()->setOpenGLView(view);
    // The larger scale (0.8889, from the height) fills the frame; the width is cropped.
    EXPECT_NEAR(director()->getVisibleSize().width, 1080.0f, 1e-2);
    EXPECT_NEAR(director()->getVisibleSize().height, 720.0f, 1e-2);
    // The visible width is 960 / 0.8889 = 1080, so 200 of the 1280 design units are cropped, half
    // of them on the left.
    EXPECT_NEAR(director()->getVisibleOrigin().x, 100.0f, 1e-2);
    EXPECT_NEAR(director()->getVisibleOrigin().y, 0.0f, 1e-2);
}

// Relies on the reset between tests to drop the view; the one from the crop test would give a
// visible width of 1080.
TEST_F(DirectorSceneTest, WithoutAViewTheDesignSizeIsTheDefault) {
    EXPECT_EQ(director()->getWinSize(), engine::Size(1280, 720));
    EXPECT_EQ(director()->getVisibleSize(), engine::Size(1280, 720));
    EXPECT_EQ(Scene::create()->getContentSize(), engine::Size(1280, 720));
}

TEST_F(DirectorSceneTest, FrameIntervalSetsTheFramesPerSteppedSecond) {
    director()->setAnimationInterval(1.0 / 30);
    EXPECT_EQ(director()->step(1.0), 30);
    EXPECT_NEAR(director()->getDeltaTime(), 1.0 / 30, 1e-12);
    // The previous interval has to stay in force, since frames of no length could never use up a
    // stepped second.
    director()->setAnimationInterval(0.0);  // refused
    EXPECT_NEAR(director()->getAnimationInterval(), 1.0 / 30, 1e-12);
}

TEST_F(DirectorSceneTest, WallClockRunnerIsNeverAskedToWaitLongerThanAFrame) {
    director()->setClock(std::make_unique<engine::WallClock>());
    // Real time cannot be pushed forward, so no frames run and the count is 0.
    EXPECT_EQ(director()->step(1.0), 0);  // stepping needs the manual clock
    director()->mainLoop();
    double wait = director()->secondsUntilNextFrame();
    EXPECT_GE(wait, 0.0);
    EXPECT_LE(wait, director()->getAnimationInterval());
}

}  // namespace
