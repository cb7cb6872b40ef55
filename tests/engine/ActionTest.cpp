/*
 * Checks that actions change a node by the right amount on the right frame, by advancing the
 * director by hand and not by waiting on a real clock. The fixture puts one node in a running
 * scene; a test starts actions on it, or on nodes of its own, steps some frames and compares the
 * node's state. The arithmetic rests on 60 frames to a second, so half a second is 30 frames.
 * Actions progress only while their node is in the running scene, so the scene has to be started
 * before the stepping means anything.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/actions/Actions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using namespace engine;

class ActionTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene.get());
        // One frame is stepped so that the scene is running before the test takes its starting
        // frame number.
        director()->stepFrames(1);
        node = Node::create();
        scene->addChild(node);
    }
    unsigned long long frame() { return director()->getTotalFrames(); }
    RefPtr<Scene> scene;
    // A plain pointer: the scene holds the node as its child, so it is valid for as long as it
    // stays there.
    Node* node = nullptr;
};

// The move takes frames 1 to 30, the delay 31 to 60, and the call comes on frame 60 itself.
// Checking one frame before that and again on it catches a sequence that loses or gains a frame
// between its parts.
TEST_F(ActionTest, SequenceOfMoveDelayAndCallLandsAtTheRightPlaceAndTime) {
    unsigned long long calledOn = 0;
    Vec2 positionAtCall;
    unsigned long long start = frame();
    node->setPosition(10, 10);
    node->runAction(Sequence::create(MoveTo::create(0.5f, {110, 60}), DelayTime::create(0.5f),
                                     CallFunc::create([&] {
                                         calledOn = frame();
                                         positionAtCall = node->getPosition();
                                     }),
                                     nullptr));
    director()->stepFrames(15);
    // Halfway from (10, 10) to (110, 60) is (60, 35); the tolerance is for the interpolated float
    // values.
    EXPECT_TRUE(node->getPosition().fuzzyEquals({60, 35}, 1e-3f));
    director()->stepFrames(15);
    EXPECT_EQ(node->getPosition(), Vec2(110, 60));  // exact at the end of the move
    director()->stepFrames(29);
    // Zero still means not called, since the fixture has already stepped past frame 0.
    EXPECT_EQ(calledOn, 0u);
    director()->stepFrames(1);
    EXPECT_EQ(calledOn, start + 60);
    EXPECT_EQ(positionAtCall, Vec2(110, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// One row of the table: prepare sets the starting state, make builds the action when its row is
// reached, and check reads the final state.
struct EndValueCase {
    const char* name;
    std::function<void(Node*)> prepare;
    std::function<Action*()> make;
    std::function<void(Node*)> check;
};

TEST_F(ActionTest, ActionsReachTheirExactEndValues) {
    // Rotating from 350 to 10 ends at 370, because the short way is 20 degrees forward and the
    // angle is not wrapped. The repeated move is compared with a tolerance, as three float steps
    // are added up. The fade of 0.618 seconds does not fill a whole number of frames and must
    // still end on exactly 255.
    const EndValueCase cases[] = {
        {"move by", [](Node* n) { n->setPosition(5, 5); },
         [] { return MoveBy::create(0.3f, {10, -20}); },
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(15, -15)); }},
        {"scale to", [](Node* n) { n->setScale(0.7f); }, [] { return ScaleTo::create(0.15f, 1.1f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.1f); }},
        {"scale by, two factors", [](Node* n) { n->setScale(2.0f, 3.0f); },
         [] { return ScaleBy::create(0.2f, 0.5f, 2.0f); },
         [](Node* n) {
             // The factors multiply the prepared scale: 2 * 0.5 = 1 and 3 * 2 = 6.
             EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
             EXPECT_FLOAT_EQ(n->getScaleY(), 6.0f);
         }},
        {"rotate by", [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(0.5f, -90); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), -60.0f); }},
        {"rotate to goes the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.5f, 10); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getRotation(), 370.0f); }},
        {"fade to", [](Node* n) { n->setOpacity(255); }, [] { return FadeTo::create(0.2f, 100); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 100); }},
        {"fade in", [](Node* n) { n->setOpacity(0); }, [] { return FadeIn::create(0.618f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 255); }},
        {"fade out", [](Node* n) { n->setOpacity(200); }, [] { return FadeOut::create(0.2f); },
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"hide", [](Node* n) { n->setVisible(true); }, [] { return Hide::create(); },
         [](Node* n) { EXPECT_FALSE(n->isVisible()); }},
        {"show", [](Node* n) { n->setVisible(false); }, [] { return Show::create(); },
         [](Node* n) { EXPECT_TRUE(n->isVisible()); }},
        {"ease out rate 3", [](Node* n) { n->setScale(0.7f); },
         [] { return EaseOut::create(ScaleTo::create(0.15f, 1.1f), 3.0f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.1f); }},
        {"ease in rate 3", [](Node* n) { n->setScale(1.1f); },
         [] { return EaseIn::create(ScaleTo::create(0.1f, 1.0f), 3.0f); },
         [](Node* n) { EXPECT_FLOAT_EQ(n->getScale(), 1.0f); }},
        {"spawn", [](Node* n) { n->setOpacity(0); },
         [] {
             // The parts have different lengths, so the spawn has to last for the longer one, 0.3
             // seconds, while the fade rests at its end value.
             return Spawn::create(FadeIn::create(0.15f), MoveTo::create(0.3f, {7, 8}), nullptr);
         },
         [](Node* n) {
             EXPECT_EQ(n->getOpacity(), 255);
             EXPECT_EQ(n->getPosition(), Vec2(7, 8));
         }},
        {"repeat three times", [](Node* n) { n->setPosition(0, 0); },
         [] { return Repeat::create(MoveBy::create(0.1f, {1, 2}), 3); },
         [](Node* n) { EXPECT_TRUE(n->getPosition().fuzzyEquals({3, 6}, 1e-4f)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Node* target = Node::create();
        scene->addChild(target);
        c.prepare(target);
        auto* action = static_cast<FiniteTimeAction*>(c.make());
        target->runAction(action);
        // The extra frame absorbs rounding in the duration, and gives actions without a duration,
        // such as Hide, a frame to run in. The cast above requires every row to make a finite
        // action.
        director()->step(action->getDuration() + 1.0 / 60);
        c.check(target);
        EXPECT_EQ(target->getNumberOfRunningActions(), 0u);
        target->removeFromParent();
    }
}

TEST_F(ActionTest, EasingCurvesShapeTheMiddle) {
    const struct {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> ease;
        // The part of the distance covered when half the time is gone. Ease in raises time to the
        // rate, 0.5 to the power 3 = 0.125; ease out uses the inverse, the cube root of 0.5, about
        // 0.794. Ease in-out is symmetrical and passes through 0.5.
        float fractionAtHalfTime;
    } cases[] = {
        {"linear", [](ActionInterval* a) { return a; }, 0.5f},
        {"ease in rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3); }, 0.125f},
        {"ease out rate 3", [](ActionInterval* a) { return EaseOut::create(a, 3); },
         std::pow(0.5f, 1.0f / 3.0f)},
        {"ease in-out rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.5f},
    };
    for (const auto& c : cases) {
        Node* target = Node::create();
        scene->addChild(target);
        target->runAction(c.ease(MoveBy::create(1.0f, {100, 0})));
        director()->stepFrames(30);
        EXPECT_NEAR(target->getPositionX(), 100.0f * c.fractionAtHalfTime, 1e-3) << c.name;
        director()->stepFrames(30);
        // Whatever the curve does in the middle, it must end on the full distance.
        EXPECT_FLOAT_EQ(target->getPositionX(), 100.0f) << c.name;
        target->removeFromParent();
    }
}

TEST_F(ActionTest, RepeatForeverKeepsCyclingUntilStopped) {
    node->setOpacity(0);
    auto* blink = RepeatForever::create(
        Sequence::create(FadeIn::create(0.5f), FadeOut::create(0.5f), nullptr));
    node->runAction(blink);
    std::vector<int> opacityAtHalfSeconds;
    // Samples fall on the ends of the half-second fades, so they alternate between 255 and 0. A
    // frame lost at each restart would add up and show in the later samples.
    for (int i = 0; i < 6; ++i) {
        director()->stepFrames(30);
        opacityAtHalfSeconds.push_back(node->getOpacity());
    }
    EXPECT_EQ(opacityAtHalfSeconds, (std::vector<int>{255, 0, 255, 0, 255, 0}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAllActions();
    // Had the cycle gone on, these 15 frames would have brought the opacity about halfway up.
    director()->stepFrames(15);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, ActionsWaitForTheirNodeToRun) {
    // The node has no parent yet, so the RefPtr is what keeps it alive until it is added to the
    // scene.
    RefPtr<Node> offstage = Node::create();
    offstage->runAction(MoveBy::create(0.5f, {50, 0}));
    director()->step(1.0);
    EXPECT_EQ(offstage->getPositionX(), 0.0f);
    scene->addChild(offstage.get());
    // The second spent offstage must not count: the move needs its full half second from here, and
    // ends on 50.
    director()->step(0.5);
    EXPECT_EQ(offstage->getPositionX(), 50.0f);
}

TEST_F(ActionTest, ActionRunDuringAFrameStartsCountingFromThatFrame) {
    unsigned long long doneOn = 0;
    unsigned long long start = frame();
    // The callback runs on frame 30 and starts a 30-frame delay from inside that frame, so the
    // call is due on frame 60. Counting from the wrong frame would shift it by one.
    node->scheduleOnce(
        [&](float) {
            node->runAction(Sequence::create(DelayTime::create(0.5f),
                                             CallFunc::create([&] { doneOn = frame(); }), nullptr));
        },
        0.5f, "later");
    director()->step(2.0);
    EXPECT_EQ(doneOn, start + 60);
}

TEST_F(ActionTest, TagsSelectWhatStops) {
    Action* move = node->runAction(MoveBy::create(1.0f, {60, 0}));
    move->setTag(7);
    Action* fade = node->runAction(FadeOut::create(1.0f));
    fade->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), move);
    director()->stepFrames(30);
    node->stopActionByTag(7);
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    EXPECT_EQ(node->getActionByTag(8), fade);
    director()->stepFrames(30);
    // The move was stopped after 30 of its 60 frames and leaves the node where it was, 60 * 0.5 =
    // 30, while the fade runs on to its end.
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);
    EXPECT_EQ(node->getOpacity(), 0);
}

TEST_F(ActionTest, RemoveSelfDropsTheNodeAtItsTime) {
    // The RefPtr keeps the node alive after it leaves the scene, so the test can still inspect it.
    RefPtr<Node> watch = Node::create();
    scene->addChild(watch.get());
    watch->runAction(Sequence::create(DelayTime::create(0.25f), RemoveSelf::create(),
                                      CallFunc::create([] { ADD_FAILURE() << "after removal"; }),
                                      nullptr));
    // 0.25 seconds is 15 frames: after 14 the node is still a child, and the next one removes it.
    // The call behind RemoveSelf in the sequence must not run.
    director()->stepFrames(14);
    EXPECT_EQ(watch->getParent(), scene.get());
    director()->stepFrames(1);
    EXPECT_EQ(watch->getParent(), nullptr);
    EXPECT_EQ(watch->getNumberOfRunningActions(), 0u);
    // Further frames give any late release time to happen before the references are counted.
    director()->stepFrames(30);
    EXPECT_EQ(watch->getReferenceCount(), 1u);  // only the test holds it now
}

TEST_F(ActionTest, CallThatStopsItsOwnNodeEndsTheSequence) {
    std::vector<std::string> steps;
    // The first call stops all actions while the sequence is still being stepped, so the sequence
    // has to notice that before going on to its second call. The move is started later and is
    // stopped before it has moved the node.
    node->runAction(Sequence::create(
        CallFunc::create([&] {
            steps.push_back("first");
            node->stopAllActions();
        }),
        CallFunc::create([&] { steps.push_back("second"); }), nullptr));
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    director()->stepFrames(2);
    EXPECT_EQ(steps, std::vector<std::string>{"first"});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0.0f);  // the move was stopped with the rest
}

TEST_F(ActionTest, CallFuncNReceivesItsNodeAndSpawnOfInstantsRunsAllAtOnce) {
    Node* seen = nullptr;
    node->setVisible(false);
    node->runAction(Spawn::create(Show::create(), CallFuncN::create([&](Node* n) { seen = n; }),
                                  nullptr));
    // Both parts are instant, so one frame must finish them together.
    director()->stepFrames(1);
    EXPECT_EQ(seen, node);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionTest, TheSameActionIsNotRunTwiceAtOnce) {
    Action* move = MoveBy::create(1.0f, {60, 0});
    node->runAction(move);
    // The repeated start must be ignored: one action is counted, and the node travels 60 and not
    // 120.
    node->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    director()->step(1.0);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

}  // namespace
