/*
 * Checks how a tree of nodes orders, finds, owns and draws its children, with a fresh root for
 * each test. Nodes come from create() holding a reference that the autorelease pool will drop, and
 * addChild() gives the parent a reference of its own, so what is attached outlives a pool clear.
 * The tests build a small tree, change it through the parent or the child, then read back names,
 * pointers or reference counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DirectorFixture.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using engine::Node;
using engine::RefPtr;

std::vector<std::string> namesOf(const std::vector<Node*>& nodes) {
    std::vector<std::string> names;
    for (const Node* node : nodes) {
        names.push_back(node->getName());
    }
    return names;
}

// The returned pointer is not an owning one: until the node is added to a parent or put in a
// RefPtr, it lives on the reference held by the autorelease pool.
Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

class NodeTreeTest : public enginetest::DirectorTest {
protected:
    // Held by a RefPtr because some tests clear the autorelease pool and go on using the root.
    RefPtr<Node> root = Node::create();
};

TEST_F(NodeTreeTest, ChildrenOrderedByZThenInsertion) {
    root->addChild(named("a1"), 1);
    root->addChild(named("b0"), 0);
    root->addChild(named("c1"), 1);
    root->addChild(named("d-1"), -1);
    root->addChild(named("e0"), 0);
    EXPECT_EQ(namesOf(root->getChildren()),
              (std::vector<std::string>{"d-1", "b0", "e0", "a1", "c1"}));

    // Reordering puts the child at the end of its new z group.
    root->getChildByName("b0")->setLocalZOrder(1);
    // After b0 moves to z 1 the order is d-1, e0, a1, c1, b0. Moving d-1 to z 0 then puts it
    // behind e0, which was already in that group.
    root->reorderChild(root->getChildByName("d-1"), 0);
    EXPECT_EQ(namesOf(root->getChildren()),
              (std::vector<std::string>{"e0", "d-1", "a1", "c1", "b0"}));
}

TEST_F(NodeTreeTest, LookupByTagAndNameDirectAndRecursive) {
    Node* panel = named("panel");
    Node* deep = named("button");
    Node* inner = named("inner");
    inner->addChild(deep);
    // The arguments after the child are its z order, 0, and its tag, 7.
    panel->addChild(inner, 0, 7);
    root->addChild(panel);
    Node* shallow = named("button");
    root->addChild(shallow, 5);

    EXPECT_EQ(root->getChildByName("inner"), nullptr);  // not a direct child
    EXPECT_EQ(panel->getChildByTag(7), inner);
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    EXPECT_EQ(root->findDescendantByTag(7), inner);
    // The panel has z 0 and comes before the shallow button at z 5, so a depth-first search would
    // reach the deep button first. The expected result needs a search level by level.
    EXPECT_EQ(root->findDescendantByName("button"), shallow);  // nearest level wins
    EXPECT_EQ(panel->findDescendantByName("button"), deep);
    EXPECT_EQ(root->findDescendantByName("missing"), nullptr);

    root->addChild(engine::Sprite::create("x.png"), 0, std::string("sprite"));
    EXPECT_NE(root->getChildByName<engine::Sprite*>("sprite"), nullptr);
    EXPECT_EQ(root->getChildByName<engine::Sprite*>("panel"), nullptr);  // wrong kind
}

TEST_F(NodeTreeTest, ParentRetainsChildrenAndReleasesOnRemoval) {
    Node* child = Node::create();
    RefPtr<Node> watch = child;
    root->addChild(child);
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(child->getReferenceCount(), 3u);  // creator's autorelease, watch, parent
    // Clearing the pool drops the creator's reference, so 3 becomes 2: the watch and the parent.
    // Removal then takes the parent's, and the watch keeps the child alive for the last checks.
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(child->getReferenceCount(), 2u);
    root->removeChild(child);
    EXPECT_EQ(child->getParent(), nullptr);
    EXPECT_EQ(child->getReferenceCount(), 1u);
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, RefusesSecondParentsAndCycles) {
    Node* child = named("child");
    Node* other = named("other");
    root->addChild(child);
    root->addChild(other);
    // A refused addChild() leaves both nodes as they were; the checks below read the parent links
    // and child counts from both sides.
    other->addChild(child);          // already has a parent
    child->addChild(root.get());     // its own ancestor
    child->addChild(child);          // itself
    EXPECT_EQ(child->getParent(), root.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    EXPECT_EQ(child->getChildrenCount(), 0u);
    EXPECT_EQ(root->getParent(), nullptr);
}

TEST_F(NodeTreeTest, RemovalByTagNameAllAndFromParent) {
    root->addChild(named("a"), 0, 1);
    root->addChild(named("b"), 0, 2);
    root->addChild(named("c"), 0, 3);
    root->addChild(named("d"), 0, 4);
    root->removeChildByTag(2);
    root->removeChildByName("c");
    root->getChildByName("a")->removeFromParent();
    EXPECT_EQ(namesOf(root->getChildren()), std::vector<std::string>{"d"});
    // A name that matches no child must leave the tree unchanged.
    root->removeChildByName("nobody");
    root->removeAllChildren();
    EXPECT_EQ(root->getChildrenCount(), 0u);
}

TEST_F(NodeTreeTest, DrawingOrderPutsNegativeZBehindAndSkipsInvisibleBranches) {
    root->setName("root");
    Node* back = named("back");
    Node* front = named("front");
    Node* hidden = named("hidden");
    hidden->addChild(named("under-hidden"));
    hidden->setVisible(false);
    front->addChild(named("front-child"), -2);
    root->addChild(front, 3);
    root->addChild(back, -1);
    root->addChild(hidden, 1);
    root->addChild(named("middle"), 0);
    std::vector<std::string> drawn;
    // Children with negative z are visited before their parent and the others after it, at each
    // level. Here back (-1) precedes root, then come middle (0) and front (3), whose own child at
    // -2 goes first. Hidden (1) is passed over together with its subtree.
    root->forEachVisibleInDrawingOrder([&](Node& node) { drawn.push_back(node.getName()); });
    EXPECT_EQ(drawn,
              (std::vector<std::string>{"back", "root", "middle", "front-child", "front"}));
    // This child's own visible flag was never cleared; the answer comes from its hidden parent.
    EXPECT_FALSE(hidden->getChildren()[0]->isVisibleInTree());
}

TEST_F(NodeTreeTest, OpacityAndColourCascadeOnlyWhenTheParentCascades) {
    Node* child = Node::create();
    root->addChild(child);
    root->setOpacity(128);
    root->setColor(engine::Color3B(255, 0, 100));
    child->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B::WHITE);
    // Enabling the cascade applies values set earlier. The child's displayed opacity becomes 128 *
    // 128 / 255, about 64, and its white multiplied by the parent's colour gives the parent's
    // colour.
    root->setCascadeOpacityEnabled(true);
    root->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), engine::Color3B(255, 0, 100));
}

TEST_F(NodeTreeTest, UserObjectIsRetainedWhileSet) {
    RefPtr<Node> object = Node::create();
    // Dropping the creator's reference first leaves a count of 1, so the changes below come from
    // the user object slot alone.
    engine::AutoreleasePool::current().clear();
    EXPECT_EQ(object->getReferenceCount(), 1u);
    root->setUserObject(object.get());
    EXPECT_EQ(object->getReferenceCount(), 2u);
    root->setUserObject(nullptr);
    EXPECT_EQ(object->getReferenceCount(), 1u);
}

}  // namespace
