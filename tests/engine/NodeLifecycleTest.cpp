/*
 * Checks when nodes enter, exit and are cleaned up, and what that does to their actions and
 * scheduled callbacks. The fixture runs a scene, so a node added to it starts running at once; the
 * tests then step the director and compare counts and positions. Time moves in frames of 1/60
 * second, which is where the expected numbers come from. CountingNode writes its tallies into
 * Hooks kept outside the node, so they can be read after the node is gone. The last test needs no
 * director and looks at how a failed or successful init() decides who frees a node.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/actions/Actions.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

using engine::Node;
using engine::RefPtr;

// Tallies of the lifecycle calls a node has received. Hooks{1, 1, 1, 1, 1} fills the fields in the
// order they are declared, so keep that order in mind when adding one.
struct Hooks {
    int enter = 0, enterDone = 0, exitStart = 0, exit = 0, cleanup = 0;
};

// Each override calls Node's version first, as the engine's own handling hangs on it, and counts
// afterwards. Several nodes may share one Hooks, whose counts then add up. The Hooks must outlive
// every node that points to it.
class CountingNode : public Node {
public:
    // The new node is handed to the autorelease pool, so the caller owns no reference and has to
    // keep the node by adding it to a parent or holding it in a RefPtr.
    static CountingNode* create(Hooks* hooks) {
        auto* node = new CountingNode(hooks);
        node->autorelease();
        return node;
    }
    void onEnter() override {
        Node::onEnter();
        ++hooks_->enter;
    }
    void onEnterTransitionDidFinish() override {
        Node::onEnterTransitionDidFinish();
        ++hooks_->enterDone;
    }
    void onExitTransitionDidStart() override {
        Node::onExitTransitionDidStart();
        ++hooks_->exitStart;
    }
    void onExit() override {
        Node::onExit();
        ++hooks_->exit;
    }
    void cleanup() override {
        Node::cleanup();
        ++hooks_->cleanup;
    }

private:
    explicit CountingNode(Hooks* hooks) : hooks_(hooks) {}
    Hooks* hooks_;
};

class NodeLifecycleTest : public enginetest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scene = engine::Scene::create();
        director()->runWithScene(scene.get());
        // One step lets the scene take over before a test adds anything to it.
        director()->stepFrames(1);
    }
    RefPtr<engine::Scene> scene;
    // Outlive the scene's teardown, which still calls the hooks of nodes left in it.
    Hooks parentHooks, childHooks, hooks;
};

// childHooks is shared by two nodes. The first enters together with its parent and the second when
// it is added to the scene, which makes 2 enters. Only the first leaves with the parent, so exit
// and cleanup stay at 1.
TEST_F(NodeLifecycleTest, SubtreeEntersAndExitsOnceWithItsRunningParent) {
    CountingNode* parent = CountingNode::create(&parentHooks);
    parent->addChild(CountingNode::create(&childHooks));
    EXPECT_EQ(childHooks.enter, 0);  // no running parent yet
    scene->addChild(parent);
    EXPECT_TRUE(parent->isRunning());
    EXPECT_TRUE(parent->getChildren()[0]->isRunning());
    scene->addChild(CountingNode::create(&childHooks));  // a second child of the scene
    // The scene held the parent, so the pointer must not be used after this; the checks below read
    // the counters instead.
    parent->removeFromParent();
    const Hooks expectedParent{1, 1, 1, 1, 1};
    EXPECT_EQ(parentHooks.enter, expectedParent.enter);
    EXPECT_EQ(parentHooks.enterDone, expectedParent.enterDone);
    EXPECT_EQ(parentHooks.exitStart, expectedParent.exitStart);
    EXPECT_EQ(parentHooks.exit, expectedParent.exit);
    EXPECT_EQ(parentHooks.cleanup, expectedParent.cleanup);
    EXPECT_EQ(childHooks.enter, 2);
    EXPECT_EQ(childHooks.exit, 1);
    EXPECT_EQ(childHooks.cleanup, 1);
}

TEST_F(NodeLifecycleTest, RemovalWithoutCleanupKeepsActionsPausedForLater) {
    // The RefPtr keeps the node alive while it has no parent.
    RefPtr<CountingNode> node = CountingNode::create(&hooks);
    scene->addChild(node.get());
    node->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    // Half of the one-second move, so x is 30. The next 30 frames pass outside the tree and add
    // nothing, and the last 30 finish the move at 60.
    director()->stepFrames(30);
    node->removeFromParentAndCleanup(false);
    EXPECT_EQ(hooks.cleanup, 0);
    director()->stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30.0f);  // paused while out of the tree
    scene->addChild(node.get());
    director()->stepFrames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
}

// Cleanup has to reach the whole subtree: the child's action and schedule must stop as well,
// though only its parent is removed.
TEST_F(NodeLifecycleTest, RemovalWithCleanupStopsActionsAndSchedules) {
    Node* node = Node::create();
    Node* child = Node::create();
    node->addChild(child);
    scene->addChild(node);
    int ticks = 0, childTicks = 0;
    node->schedule([&](float) { ++ticks; }, 0.1f, "tick");
    child->schedule([&](float) { ++childTicks; }, "every frame");
    node->runAction(engine::MoveBy::create(5.0f, {100, 0}));
    child->runAction(engine::RepeatForever::create(engine::RotateBy::create(1.0f, 90)));
    // Keeps the node, and through it the child, alive after the removal so that both can still be
    // asked about their actions and schedules.
    RefPtr<Node> keep = node;
    // Half a second gives 5 ticks at an interval of 0.1 and 30 for the child, which is called on
    // every frame. Both counts must be unchanged after another full second.
    director()->step(0.5);
    ASSERT_EQ(ticks, 5);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_FALSE(child->isScheduled("every frame"));
    float x = node->getPositionX();
    director()->step(1.0);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(childTicks, 30);
    EXPECT_FLOAT_EQ(node->getPositionX(), x);
}

// Actions and schedules given to a node that has not entered wait without using up time: the first
// 10 frames do not count, and the move still takes 60 frames after onEnter().
TEST_F(NodeLifecycleTest, NodeWithoutParentRunsOnlyBetweenEnterAndExitByHand) {
    RefPtr<Node> loose = Node::create();
    int ticks = 0;
    loose->schedule([&](float) { ++ticks; }, "t");
    loose->runAction(engine::MoveBy::create(1.0f, {10, 0}));
    director()->stepFrames(10);
    EXPECT_EQ(ticks, 0);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 0.0f);
    loose->onEnter();
    director()->stepFrames(60);
    EXPECT_EQ(ticks, 60);
    EXPECT_FLOAT_EQ(loose->getPositionX(), 10.0f);
    loose->onExit();
    director()->stepFrames(10);
    EXPECT_EQ(ticks, 60);
}

// The tick method takes a float because that is the form CC_SCHEDULE_SELECTOR expects.
struct Ticker : Node {
    int updates = 0;
    int selectorTicks = 0;
    void update(float) override { ++updates; }
    void tick(float) { ++selectorTicks; }
};

TEST_F(NodeLifecycleTest, NodeScheduleVariants) {
    auto* node = new Ticker();
    node->autorelease();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule(CC_SCHEDULE_SELECTOR(Ticker::tick), 0.25f);
    int once = 0;
    node->scheduleOnce([&](float) { ++once; }, 0.5f, "once");
    // One second is 60 frames: 60 updates, 4 selector ticks at an interval of 0.25, and a single
    // call at 0.5 that does not repeat in the second half.
    director()->step(1.0);
    EXPECT_EQ(node->updates, 60);
    EXPECT_EQ(node->selectorTicks, 4);
    EXPECT_EQ(once, 1);
    node->unscheduleUpdate();
    node->unschedule(CC_SCHEDULE_SELECTOR(Ticker::tick));
    director()->step(1.0);
    EXPECT_EQ(node->updates, 60);
    EXPECT_EQ(node->selectorTicks, 4);
}

// Of 30 frames the middle 10 are paused, which leaves 20 ticks. The action moves one unit per
// frame, so it too has to stand at 20 and not catch up on the pause.
TEST_F(NodeLifecycleTest, PauseAndResumeANode) {
    Node* node = Node::create();
    scene->addChild(node);
    int ticks = 0;
    node->schedule([&](float) { ++ticks; }, "t");
    node->runAction(engine::MoveBy::create(1.0f, {60, 0}));
    director()->stepFrames(10);
    node->pause();
    director()->stepFrames(10);
    node->resume();
    director()->stepFrames(10);
    EXPECT_EQ(ticks, 20);
    EXPECT_FLOAT_EQ(node->getPositionX(), 20.0f);
}

// No frame passes between entering and leaving, so any tick counted later would come from a
// schedule that outlived its node.
TEST_F(NodeLifecycleTest, DestroyingAScheduledNodeLeavesNothingBehind) {
    int ticks = 0;
    {
        RefPtr<Node> node = Node::create();
        node->onEnter();
        node->schedule([&](float) { ++ticks; }, "t");
        node->onExit();  // exits without cleanup, then goes away
    }
    director()->stepFrames(5);
    EXPECT_EQ(ticks, 0);
}

// A node whose init() answers as told and says when it goes.
class InitialisingNode : public Node {
public:
    InitialisingNode(bool succeeds, bool* gone) : succeeds_(succeeds), gone_(gone) {}
    // Reports the destruction through the pointer, so the flag must outlive the node.
    ~InitialisingNode() override { *gone_ = true; }

protected:
    bool init() override { return Node::init() && succeeds_; }

private:
    bool succeeds_;
    bool* gone_;
};

TEST(NodeCreate, AFailedInitGivesNothingAndFreesTheNodeASucceededOneWaitsInThePool) {
    for (bool succeeds : {false, true}) {
        // Declared outside the pool's scope, because a node that waits in the pool writes to it
        // when the pool closes.
        bool gone = false;
        {
            engine::AutoreleasePool pool;
            InitialisingNode* node = engine::autoreleasedIfInitialised(new InitialisingNode(succeeds, &gone));
            EXPECT_EQ(node != nullptr, succeeds);
            // Checked while the pool is still open: a failed node must already be gone by now, not
            // merely waiting to be released.
            EXPECT_EQ(gone, !succeeds) << "succeeds " << succeeds;
            if (node) {
                EXPECT_TRUE(pool.contains(node));
            }
        }
        EXPECT_TRUE(gone) << "the pool drops what it holds; succeeds " << succeeds;
    }
}

}  // namespace
