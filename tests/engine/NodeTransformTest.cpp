/*
 * Checks how position, anchor, scale and rotation combine into a node's box and into conversions
 * between local and world space. Cases with hand-worked numbers are applied to a parent and a
 * child, and the results are compared within a small tolerance. Further tests do a hit test
 * through the inverse transform, look at the different placing rule of layers and try a scale of
 * zero.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "DirectorFixture.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// The position is where the anchor point lands in the parent's space, and the anchor is a fraction
// of the size. Rotation is in degrees, clockwise. The defaults let a case leave out scale and
// rotation.
struct Placement {
    Vec2 position;
    Vec2 anchor;
    Size size;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0.0f;
};

void place(Node* node, const Placement& p) {
    node->setPosition(p.position);
    node->setAnchorPoint(p.anchor);
    node->setContentSize(p.size);
    node->setScale(p.scaleX, p.scaleY);
    node->setRotation(p.rotation);
}

// Rotation goes through sines and cosines, so exact equality would be too strict. The name tells
// which case failed.
void expectRect(const Rect& actual, const Rect& expected, const char* name) {
    EXPECT_NEAR(actual.origin.x, expected.origin.x, 1e-3) << name;
    EXPECT_NEAR(actual.origin.y, expected.origin.y, 1e-3) << name;
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3) << name;
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3) << name;
}

// The boxes are axis-aligned, so a turned child is described by the upright rectangle around it.
// The last field is where the child's anchor point ends up in the world.
struct TransformCase {
    const char* name;
    Placement parent;
    Placement child;
    Rect boxInParent;
    Rect boxInWorld;
    Vec2 anchorInWorld;
};

class NodeTransformTest : public enginetest::DirectorTest {};

TEST_F(NodeTransformTest, BoundingBoxesOfPlacedChildren) {
    // Taking the scaled parent as an example: the child at (10, 0) lands at 100 + 10 * 2 = 120 and
    // 50 + 0 * 2 = 50, and its 20 by 10 box doubles to 40 by 20. With the parent turned by 180
    // degrees, the child's far corner (40, 60) becomes the lower left one, at 200 - 40 = 160 and
    // 200 - 60 = 140.
    const TransformCase cases[] = {
        {"offset only", {{100, 50}, {0, 0}, {0, 0}}, {{10, 20}, {0, 0}, {30, 40}},
         {10, 20, 30, 40}, {110, 70, 30, 40}, {110, 70}},
        {"centred anchor", {{0, 0}, {0, 0}, {0, 0}}, {{50, 50}, {0.5f, 0.5f}, {20, 10}},
         {40, 45, 20, 10}, {40, 45, 20, 10}, {50, 50}},
        {"scaled parent", {{100, 50}, {0, 0}, {0, 0}, 2.0f, 2.0f}, {{10, 0}, {0, 0}, {20, 10}},
         {10, 0, 20, 10}, {120, 50, 40, 20}, {120, 50}},
        // 90 degrees clockwise about the centre: the 20 x 10 box stands up as 10 x 20.
        {"rotated anchored child in a scaled parent", {{100, 50}, {0, 0}, {0, 0}, 2.0f, 2.0f},
         {{10, 0}, {0.5f, 0.5f}, {20, 10}, 1.0f, 1.0f, 90.0f},
         {5, -10, 10, 20}, {110, 30, 20, 40}, {120, 50}},
        {"non-uniform scale on a corner anchor", {{0, 0}, {0, 0}, {0, 0}},
         {{100, 100}, {1, 1}, {10, 10}, 3.0f, 0.5f}, {70, 95, 30, 5}, {70, 95, 30, 5},
         {100, 100}},
        // A rotated parent carries its child round: 180 degrees about the parent's origin.
        {"rotated parent", {{200, 200}, {0, 0}, {0, 0}, 1.0f, 1.0f, 180.0f},
         {{10, 20}, {0, 0}, {30, 40}}, {10, 20, 30, 40}, {160, 140, 30, 40}, {190, 180}},
    };
    for (const auto& c : cases) {
        // Held here because the parent is not added to a scene; the child is then kept by its
        // parent.
        RefPtr<Node> parent = Node::create();
        Node* child = Node::create();
        place(parent.get(), c.parent);
        place(child, c.child);
        parent->addChild(child);
        expectRect(child->getBoundingBox(), c.boxInParent, c.name);
        expectRect(child->getWorldBoundingBox(), c.boxInWorld, c.name);
        // This conversion measures from the anchor point, so zero stands for the anchor itself.
        Vec2 anchorWorld = child->convertToWorldSpaceAR(Vec2::ZERO);
        EXPECT_NEAR(anchorWorld.x, c.anchorInWorld.x, 1e-3) << c.name;
        EXPECT_NEAR(anchorWorld.y, c.anchorInWorld.y, 1e-3) << c.name;
        // Going to the world and back must give the same point, also for one outside the box such
        // as (-5, 12.5).
        for (Vec2 local : {Vec2(0, 0), Vec2(3, 7), Vec2(-5, 12.5f)}) {
            Vec2 back = child->convertToNodeSpace(child->convertToWorldSpace(local));
            EXPECT_TRUE(back.fuzzyEquals(local, 1e-3f)) << c.name;
        }
    }
}

TEST_F(NodeTransformTest, HitTestThroughTheInverseTransform) {
    RefPtr<Node> parent = Node::create();
    Node* child = Node::create();
    place(child, {{100, 100}, {0.5f, 0.5f}, {40, 10}, 1.0f, 1.0f, 90.0f});
    parent->addChild(child);
    // Rotated upright: the box spans x 95..105, y 80..120 in world space.
    const struct {
        // (118, 100) lies inside the box as it was before turning, x 80..120 and y 95..105, while
        // (100, 118) lies outside it. Ignoring the rotation would therefore swap both answers.
        Vec2 world;
        bool inside;
    } probes[] = {{{100, 118}, true}, {{100, 82}, true}, {{118, 100}, false}, {{104, 100}, true}};
    for (const auto& probe : probes) {
        Vec2 local = child->convertToNodeSpace(probe.world);
        // In the node's own space the box is upright and starts at zero, so a plain rectangle test
        // is enough.
        bool inside = Rect(Vec2::ZERO, child->getContentSize()).containsPoint(local);
        EXPECT_EQ(inside, probe.inside) << probe.world.x << "," << probe.world.y;
    }
}

// A plain node with a centred anchor at (10, 20) would have its box start at (-40, -5). A layer
// puts its lower left corner at that position and uses the centre only for scaling.
TEST_F(NodeTransformTest, LayersPlaceTheirCornerYetPivotOnTheirCentre) {
    RefPtr<engine::LayerColor> layer = engine::LayerColor::create(engine::Color4B::BLACK, 100, 50);
    layer->setPosition(10, 20);
    expectRect(layer->getBoundingBox(), {10, 20, 100, 50}, "unscaled layer");
    layer->setScale(2.0f);
    // Scaled about its centre (60, 45): 200 x 100 around it.
    expectRect(layer->getBoundingBox(), {-40, -5, 200, 100}, "scaled layer");
}

// A scale of zero cannot be inverted, and dividing by its zero determinant could give NaN. The
// test leaves open which point comes back.
TEST_F(NodeTransformTest, ZeroScaleGivesNoNaN) {
    RefPtr<Node> node = Node::create();
    node->setContentSize({10, 10});
    node->setScale(0.0f);
    Vec2 local = node->convertToNodeSpace({5, 5});
    EXPECT_FALSE(std::isnan(local.x) || std::isnan(local.y));
}

}  // namespace
