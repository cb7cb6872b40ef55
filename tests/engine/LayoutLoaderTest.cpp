// UI scene files: loading by ".csb" name, finding widgets by name, timelines and their last-frame
// callback, item models, and files that are missing or broken.
#include <gtest/gtest.h>

#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/engine/WidgetTestSupport.h"

namespace {

using engine::CSLoader;
using engine::Node;
using engine::ui::Helper;

// SetUp saves this text to disk and the tests load it by name. The timeline tests depend on its
// numbers: scale goes 0.5, 1.0, 0.5 at frames 0, 8 and 15, and opacity holds 255 until frame 9,
// then falls to 0 at frame 15.
const char* kShareDialog = R"({
  "format": "tavuan-layout", "version": 1, "duration": 15,
  "animations": [{"name": "open", "start": 0, "end": 8}, {"name": "close", "start": 9, "end": 15}],
  "root": {"type": "Node", "name": "QELA_Layer_WeixinShare", "children": [
    {"type": "Panel", "name": "TouchPanel", "size": [1280, 720], "touchEnabled": true, "swallowTouches": true},
    {"type": "Panel", "name": "AnimaPanel", "position": [640, 360], "anchor": [0.5, 0.5], "size": [600, 400],
     "timeline": {"scale": [{"frame": 0, "value": 0.5}, {"frame": 8, "value": 1.0}, {"frame": 15, "value": 0.5}],
                  "opacity": [{"frame": 0, "value": 255}, {"frame": 9, "value": 255}, {"frame": 15, "value": 0}]},
     "children": [
       {"type": "ImageView", "name": "Image_Bg", "image": {"file": "bg.png"}, "position": [300, 200]},
       {"type": "Node", "name": "Holder", "children": [
         {"type": "Button", "name": "WeiXinButton", "tag": 11, "image": {"file": "btn.png"}, "position": [150, 100],
          "text": "好友", "fontSize": 26, "textColor": [74, 65, 68]},
         {"type": "Button", "name": "CloseButton", "image": {"file": "btn.png"}, "position": [550, 350],
          "enabled": false, "visible": false}]},
       {"type": "CheckBox", "name": "Ckb", "background": {"file": "btn.png"}, "cross": {"file": "bg.png"}, "selected": true},
       {"type": "Text", "name": "Caption", "text": "分享到", "color": [10, 20, 30], "opacity": 128},
       {"type": "TextAtlas", "name": "Score", "text": "12", "charMap": {"file": "digits.png"}, "itemWidth": 10, "itemHeight": 16},
       {"type": "ListView", "name": "List", "size": [200, 100], "itemMargin": 5, "children": [
         {"type": "Panel", "name": "DataImage", "size": [200, 30], "children": [
           {"type": "Text", "name": "Text_1", "text": "a"}]}]}
     ]}
  ]}
})";

class LayoutLoader : public widgettest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // The picture sizes matter to the tests. The button has no "size" in the layout and takes
        // its width of 120 from btn.png, and digits.png, 100 by 16, holds ten cells of the 10 by
        // 16 that the TextAtlas asks for.
        picture("bg.png", 600, 400);
        picture("btn.png", 120, 50);
        picture("digits.png", 100, 16);
        // The file ends in .json though the tests ask for "QELA_Layer_WeixinShare.csb": the loader
        // has to map the one name to the other.
        testsupport::writeFile(dir / "ui" / "QELA_Layer_WeixinShare.json", kShareDialog);
    }
};

TEST_F(LayoutLoader, LoadsByCsbNameAndFindsWidgetsAnywhere) {
    Node* root = CSLoader::createNode("QELA_Layer_WeixinShare.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "QELA_Layer_WeixinShare");
    // The cast gives null both when nothing is found and when the widget has the wrong type, so
    // one ASSERT covers both. The button sits below Holder, a plain node, so the search has to
    // pass through nodes that are not widgets.
    auto* button = dynamic_cast<engine::ui::Button*>(Helper::seekByName(root, "WeiXinButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 11);
    EXPECT_EQ(button->getTitleText(), "好友");
    EXPECT_EQ(button->getTitleColor(), engine::Color3B(74, 65, 68));
    EXPECT_FLOAT_EQ(button->getContentSize().width, 120);
    // The layout does not mention touch for this button; a button accepts touches unless told
    // otherwise.
    EXPECT_TRUE(button->isTouchEnabled());
    EXPECT_EQ(button->getPosition(), engine::Vec2(150, 100));
    // Being hidden and disabled must not keep a widget from being found.
    auto* close = Helper::seekWidgetByName(root, "CloseButton");
    ASSERT_NE(close, nullptr);
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(close->isVisible());
    auto* panel = Helper::seekWidgetByName(root, "AnimaPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
    EXPECT_EQ(panel->getContentSize(), engine::Size(600, 400));
    auto* caption = dynamic_cast<engine::ui::Text*>(Helper::seekByName(root, "Caption"));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->getString(), "分享到");
    EXPECT_EQ(caption->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(caption->getOpacity(), 128);
    // Only a lower bound, since the exact width depends on the font that draws the text.
    EXPECT_GT(caption->getContentSize().width, 50);
    auto* box = dynamic_cast<engine::ui::CheckBox*>(Helper::seekByName(root, "Ckb"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* score = dynamic_cast<engine::ui::TextAtlas*>(Helper::seekByName(root, "Score"));
    ASSERT_NE(score, nullptr);
    // Two digits of itemWidth 10 make 20.
    EXPECT_FLOAT_EQ(score->getContentSize().width, 20);
    auto* list = dynamic_cast<engine::ui::ListView*>(Helper::seekByName(root, "List"));
    ASSERT_NE(list, nullptr);
    // A child listed under a ListView in the document has to arrive as an item of the list.
    EXPECT_EQ(list->getItems().size(), 1u);
    EXPECT_NE(Helper::seekByName(list, "Text_1"), nullptr);
    EXPECT_EQ(Helper::seekByName(root, "NoSuchWidget"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "Holder"), nullptr);  // a plain node, not a widget
    EXPECT_NE(Helper::seekByName(root, "Holder"), nullptr);
}

// One director step moves the timeline on by one frame, so playing 0 to 8 takes 8 steps and 9 to
// 15 takes 6. The callback must come in the very step that reaches the end, neither one earlier
// nor one later.
TEST_F(LayoutLoader, TimelineCallsBackOnTheFrameThatReachesTheLastFrame) {
    struct Case {
        int start, end;
    } cases[] = {{0, 8}, {9, 15}, {3, 3}};
    for (const auto& c : cases) {
        Node* root = CSLoader::createNode("QELA_Layer_WeixinShare.csb");
        scene->addChild(root);
        auto* timeline = CSLoader::createTimeline("QELA_Layer_WeixinShare.csb");
        // The timeline is made separately from the node tree, although from the same file. Running
        // it on the root is what ties it to the widgets it moves.
        root->runAction(timeline);
        int calls = 0;
        timeline->setLastFrameCallFunc([&] { ++calls; });
        timeline->gotoFrameAndPlay(c.start, c.end, false);
        // A range of a single frame, 3 to 3, still needs one step before it reports its end, hence
        // the lower limit of 1.
        int frames = std::max(1, c.end - c.start);
        director()->stepFrames(frames - 1);
        EXPECT_EQ(calls, 0) << c.start << "-" << c.end;
        director()->stepFrames(1);
        EXPECT_EQ(calls, 1) << c.start << "-" << c.end;
        EXPECT_FALSE(timeline->isPlaying());
        EXPECT_EQ(timeline->getCurrentFrame(), c.end);
        // 30 steps are longer than any of the ranges, so a timeline that started over would be
        // caught calling again.
        director()->stepFrames(30);
        EXPECT_EQ(calls, 1) << "not looping";
        // Takes the timeline out of play before calls, which its callback refers to, goes out of
        // scope at the end of this round.
        root->removeFromParent();
    }
}

TEST_F(LayoutLoader, TimelineAppliesKeyFrames) {
    Node* root = CSLoader::createNode("QELA_Layer_WeixinShare.csb");
    scene->addChild(root);
    Node* panel = Helper::seekByName(root, "AnimaPanel");
    auto* timeline = CSLoader::createTimeline("QELA_Layer_WeixinShare.csb");
    root->runAction(timeline);
    // Playing by name looks up the range in "animations", here 0 to 8. The result tells whether
    // the name exists, which is why "nope" further down gives false.
    EXPECT_TRUE(timeline->play("open", false));
    EXPECT_FLOAT_EQ(panel->getScale(), 0.5f);  // the first frame applies at once
    director()->stepFrames(4);
    EXPECT_NEAR(panel->getScale(), 0.75f, 1e-4);  // frame 4 of 0..8
    director()->stepFrames(4);
    EXPECT_FLOAT_EQ(panel->getScale(), 1.0f);
    EXPECT_TRUE(timeline->play("close", false));
    // Three steps from the start at 9 lead to frame 12. The opacity there is 127.5, which has to
    // be rounded up to 128.
    director()->stepFrames(3);
    EXPECT_EQ(timeline->getCurrentFrame(), 12);
    EXPECT_EQ(panel->getOpacity(), 128);  // 255 -> 0 over frames 9..15, frame 12 is half way
    EXPECT_FALSE(timeline->play("nope", false));
    // Looping calls back on every pass.
    int passes = 0;
    timeline->setLastFrameCallFunc([&] { ++passes; });
    timeline->gotoFrameAndPlay(0, 8, true);
    // A pass takes 8 steps and the jump back to frame 0 costs none. If it cost one, the calls
    // would fall on steps 8, 17 and 26, and only two would be counted here.
    director()->stepFrames(8 * 3);
    EXPECT_EQ(passes, 3);
}

// The scene holds the root, so removing it from inside the callback can destroy the root and the
// timeline while the timeline is still in the middle of its call. Frames 9 to 15 take 6 steps; the
// other 14 run with the tree already gone.
TEST_F(LayoutLoader, CallbackMayRemoveTheRoot) {
    Node* root = CSLoader::createNode("QELA_Layer_WeixinShare.csb");
    scene->addChild(root);
    auto* timeline = CSLoader::createTimeline("QELA_Layer_WeixinShare.csb");
    root->runAction(timeline);
    timeline->setLastFrameCallFunc([root] { root->removeFromParent(); });
    timeline->gotoFrameAndPlay(9, 15, false);
    director()->stepFrames(20);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(LayoutLoader, ItemModelClonesAreIndependentCopies) {
    Node* root = CSLoader::createNode("QELA_Layer_WeixinShare.csb");
    auto* list = dynamic_cast<engine::ui::ListView*>(Helper::seekByName(root, "List"));
    ASSERT_NE(list, nullptr);
    auto* model = list->getItem(0);
    // The model stays in the list as item 0, so two pushes bring the count to 3.
    list->setItemModel(model);
    list->pushBackDefaultItem();
    list->pushBackDefaultItem();
    ASSERT_EQ(list->getItems().size(), 3u);
    auto* copyText = dynamic_cast<engine::ui::Text*>(Helper::seekByName(list->getItem(2), "Text_1"));
    auto* modelText = dynamic_cast<engine::ui::Text*>(Helper::seekByName(model, "Text_1"));
    ASSERT_NE(copyText, nullptr);
    ASSERT_NE(modelText, nullptr);
    // Cloning has to copy the children too: if both items shared one Text, this change would show
    // up in the model.
    copyText->setString("changed");
    EXPECT_EQ(modelText->getString(), "a");
    // The clone keeps the model's height of 30, and itemMargin adds 5, which gives the distance of
    // 35 checked next. No director step runs in between, so the positions must be right as soon as
    // they are read.
    EXPECT_EQ(list->getItem(2)->getContentSize(), engine::Size(200, 30));
    // Stacked below each other with the margin.
    EXPECT_NEAR(list->getItem(1)->getPositionY() - list->getItem(2)->getPositionY(), 35, 1e-4);
}

// Covers a file that does not exist, valid JSON with an unknown widget type, bytes that are not
// JSON, and an empty name. Each must still give a node and a timeline, so callers can use both
// without a null check.
TEST_F(LayoutLoader, MissingOrBrokenFilesGiveAnEmptyNode) {
    testsupport::writeFile(dir / "ui" / "Broken.json", "{\"format\": \"tavuan-layout\", \"root\": {\"type\": \"Slider\"}}");
    testsupport::writeFile(dir / "ui" / "Garbage.json", "\x89PNG not json at all");
    for (const char* name : {"Absent.csb", "Broken.csb", "Garbage.csb", ""}) {
        // Made anew for each name, so every failure has to log an error of its own.
        testsupport::LogCapture log(engine::LogLevel::Error);
        Node* node = CSLoader::createNode(name);
        ASSERT_NE(node, nullptr) << name;
        EXPECT_EQ(node->getChildrenCount(), 0u) << name;
        auto* timeline = CSLoader::createTimeline(name);
        ASSERT_NE(timeline, nullptr) << name;
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, 8, false);  // harmless on an empty timeline
        EXPECT_FALSE(log.lines().empty()) << name;
    }
}

TEST_F(LayoutLoader, ShippedLayoutsParse) {
    // Every layout under resources/ui must be a valid document, or its screen would come up empty.
    auto folder = testsupport::sourceDir() / "resources" / "ui";
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        // EXPECT rather than ASSERT, so one run lists every broken layout with its reason.
        EXPECT_TRUE(engine::ui::parseLayoutDocument(testsupport::readFile(entry.path()), &error))
            << entry.path().filename() << ": " << error;
        ++seen;
    }
    // Without this, a folder holding no .json file would let the test pass having checked nothing.
    EXPECT_GT(seen, 0);
}

}  // namespace
