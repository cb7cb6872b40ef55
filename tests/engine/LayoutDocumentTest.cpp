// The layout document parser: the widget tree, its properties and timeline, and bad documents.
#include <gtest/gtest.h>

#include "engine/ui/LayoutDocument.h"

namespace {

using engine::ui::parseLayoutDocument;
using engine::ui::TimelineProperty;
using engine::ui::WidgetKind;

// Expected values in ReadsTheWidgetTree come from this text, and the test reaches widgets by their
// place in "children". Adding, removing or reordering an entry here therefore means changing the
// indices and counts there.
const char* kDialog = R"({
  "format": "tavuan-layout", "version": 1,
  "sheets": ["lobby_share.plist"],
  "duration": 15,
  "animations": [{"name": "open", "start": 0, "end": 8}, {"name": "close", "start": 9, "end": 15}],
  "root": {
    "type": "Node", "name": "QELA_Layer_WeixinShare",
    "children": [
      {"type": "Panel", "name": "TouchPanel", "size": [1280, 720], "backgroundColor": [0, 0, 0],
       "backgroundOpacity": 128, "touchEnabled": true},
      {"type": "Panel", "name": "AnimaPanel", "position": [640, 360], "anchor": [0.5, 0.5], "size": [600, 400],
       "timeline": {
         "scale": [{"frame": 0, "value": 0.7, "ease": "out"}, {"frame": 8, "value": [1, 1]}],
         "opacity": [{"frame": 9, "value": 255}, {"frame": 15, "value": 0}],
         "visible": [{"frame": 0, "value": true}]
       },
       "children": [
         {"type": "ImageView", "name": "Image_Bg", "image": {"frame": "share_bg.png"}, "scale9": true,
          "capInsets": [20, 20, 10, 10], "size": [600, 400]},
         {"type": "Button", "name": "WeiXinButton", "tag": 7, "position": [150, 100],
          "image": {"frame": "btn_wx.png"}, "pressed": {"frame": "btn_wx_on.png"},
          "text": "好友", "fontSize": 28, "textColor": [74, 65, 68], "zoomScale": -0.1},
         {"type": "CheckBox", "name": "Ckb", "background": {"file": "off.png"}, "cross": {"file": "on.png"}, "selected": true},
         {"type": "ListView", "name": "List", "direction": "horizontal", "itemMargin": 6, "scrollBarEnabled": false},
         {"type": "TextAtlas", "name": "Score", "text": ":12", "charMap": {"file": "game_jiesuan_jia.png"},
          "itemWidth": 37, "itemHeight": 52, "startChar": "0"},
         {"type": "Text", "name": "Caption", "text": "分享", "hAlign": "center", "vAlign": "center", "visible": false}
       ]}
    ]
  }
})";

// The counts are checked with ASSERT before anything is indexed, so a tree that comes out too
// short ends the test with a message instead of reading past the end of a vector.
TEST(LayoutDocument, ReadsTheWidgetTree) {
    std::string error;
    auto doc = parseLayoutDocument(kDialog, &error);
    ASSERT_TRUE(doc) << error;
    EXPECT_EQ(doc->sheets, std::vector<std::string>{"lobby_share.plist"});
    EXPECT_EQ(doc->duration, 15);
    ASSERT_EQ(doc->animations.size(), 2u);
    EXPECT_EQ(doc->animations[1].name, "close");
    EXPECT_EQ(doc->animations[1].start, 9);
    const auto& root = doc->root;
    EXPECT_EQ(root.name, "QELA_Layer_WeixinShare");
    ASSERT_EQ(root.children.size(), 2u);
    const auto& touch = root.children[0];
    // The document says "Panel", and the parser turns that into the kind Layout.
    EXPECT_EQ(touch.kind, WidgetKind::Layout);
    // The colour in kDialog is black, [0, 0, 0], so this tells a background that was set to black
    // from one that was not given at all. A check on the components alone could miss that
    // difference.
    ASSERT_TRUE(touch.backgroundColour);
    EXPECT_EQ(touch.backgroundOpacity, 128);
    EXPECT_EQ(touch.touchEnabled, true);
    const auto& panel = root.children[1];
    ASSERT_TRUE(panel.anchor);
    EXPECT_FLOAT_EQ(panel.anchor->x, 0.5f);
    // The tracks are picked by index: the checks below rely on scale coming first and visible
    // third, the order in which kDialog lists them.
    ASSERT_EQ(panel.timeline.size(), 3u);
    const auto& scale = panel.timeline[0];
    EXPECT_EQ(scale.property, TimelineProperty::Scale);
    EXPECT_FLOAT_EQ(scale.frames[0].y, 0.7f);  // a single number scales both axes
    EXPECT_EQ(scale.frames[0].easing, engine::ui::Easing::EaseOut);
    EXPECT_FALSE(panel.timeline[2].frames[0].tween);  // visibility never interpolates
    ASSERT_EQ(panel.children.size(), 6u);
    const auto& image = panel.children[0];
    EXPECT_TRUE(image.image.isFrame);
    EXPECT_TRUE(image.scale9);
    // The four numbers are x, y, width and height, so [20, 20, 10, 10] gives a width of 10 and not
    // a right-hand inset.
    EXPECT_FLOAT_EQ(image.capInsets.size.width, 10);
    const auto& button = panel.children[1];
    EXPECT_EQ(button.kind, WidgetKind::Button);
    EXPECT_EQ(button.tag, 7);
    EXPECT_EQ(button.pressed.name, "btn_wx_on.png");
    // A negative zoom is a legal value and must keep its sign, unlike a font size, which the
    // parser refuses unless it is positive.
    EXPECT_FLOAT_EQ(button.zoomScale, -0.1f);
    EXPECT_EQ(button.textColour, engine::Color3B(74, 65, 68));
    EXPECT_TRUE(panel.children[2].selected);
    // The cross picture is given with "file" and Image_Bg's with "frame"; isFrame is how the
    // parsed widget keeps the two sources apart.
    EXPECT_FALSE(panel.children[2].cross.isFrame);
    EXPECT_FALSE(panel.children[3].vertical);
    EXPECT_FALSE(panel.children[3].scrollBarEnabled);
    EXPECT_EQ(panel.children[4].itemWidth, 37);
    // The document gives a string of one character and the parser stores the character itself. A
    // two-character string such as "01" is refused, as the table of bad documents shows.
    EXPECT_EQ(panel.children[4].startChar, '0');
    EXPECT_FALSE(panel.children[5].visible);
    EXPECT_EQ(panel.children[5].alignH, engine::ui::TextAlign::Center);
}

// The frames are written as 10, 0, 5 and must come out as 0, 5, 10. The document also leaves out
// the version, the duration and the root's type, so it shows that these are optional.
TEST(LayoutDocument, KeyFramesAreSortedByFrame) {
    auto doc = parseLayoutDocument(R"({"format": "tavuan-layout", "root": {"timeline": {"rotation": [
        {"frame": 10, "value": 90}, {"frame": 0, "value": 0}, {"frame": 5, "value": 45, "tween": false}]}}})");
    ASSERT_TRUE(doc);
    const auto& frames = doc->root.timeline[0].frames;
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].frame, 0);
    EXPECT_EQ(frames[1].frame, 5);
    // The flag has to travel with its key frame: it was written on the third entry, frame 5, which
    // sorting moves to index 1.
    EXPECT_FALSE(frames[1].tween);
    EXPECT_EQ(frames[2].frame, 10);
}

// Every case must both fail and say why. Checking the message as well keeps a document from
// passing the test because it was refused for some other mistake.
TEST(LayoutDocument, RejectsBadDocumentsWithAReason) {
    // Builds 80 widgets nested in one another around an innermost empty one, 81 levels in all. The
    // brackets are closed again in equal number, so the text is valid JSON and the depth is what
    // has to be refused.
    std::string deep = R"({"format": "tavuan-layout", "root": )";
    for (int i = 0; i < 80; ++i) deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 80; ++i) deep += "]}";
    deep += "}";
    // Some neighbouring cases differ on purpose. 1e999 does not fit a double and fails as JSON,
    // while 1e30 does fit and has to be caught by the check on "rotation". Opacity 256 is just one
    // above the highest value. An image with neither "file" nor "frame" and an image with both
    // share one message, "exactly one".
    struct Case {
        const char* what;
        // An owning string, because the deeply nested document is put together at run time while
        // the others are literals.
        std::string json;
        // A fragment that must occur somewhere in the error, not the whole message. The longer
        // ones, such as "root.image: not a key of a Text", also fix the path and the widget kind
        // that the message names.
        const char* reason;
    } cases[] = {
        {"not json", "{\"format\"", "JSON"},
        {"wrong format", R"({"format": "csb", "root": {}})", "format"},
        {"no root", R"({"format": "tavuan-layout"})", "root"},
        {"unknown type", R"({"format": "tavuan-layout", "root": {"type": "Slider"}})", "Slider"},
        {"bad position", R"({"format": "tavuan-layout", "root": {"position": [1]}})", "position"},
        {"bad colour", R"({"format": "tavuan-layout", "root": {"color": [0, 300, 0]}})", "color"},
        {"opacity too high", R"({"format": "tavuan-layout", "root": {"opacity": 256}})", "opacity"},
        {"image without kind", R"({"format": "tavuan-layout", "root": {"type": "ImageView", "image": {"name": "a.png"}}})", "exactly one"},
        {"image with both kinds", R"({"format": "tavuan-layout", "root": {"type": "ImageView", "image": {"file": "a", "frame": "b"}}})", "exactly one"},
        {"negative font size", R"({"format": "tavuan-layout", "root": {"type": "Text", "fontSize": -4}})", "fontSize: not positive"},
        {"zero font size", R"({"format": "tavuan-layout", "root": {"type": "Button", "fontSize": 0}})", "fontSize: not positive"},
        {"key of another kind", R"({"format": "tavuan-layout", "root": {"type": "Text", "image": {"file": "a.png"}}})", "root.image: not a key of a Text"},
        {"misspelt key", R"({"format": "tavuan-layout", "root": {"children": [{"name": "x", "colour": [1, 2, 3]}]}})", "colour: not a key of a Node"},
        {"negative size", R"({"format": "tavuan-layout", "root": {"size": [-1, 4]}})", "size"},
        {"infinite number", R"({"format": "tavuan-layout", "root": {"rotation": 1e999}})", "JSON"},
        {"huge number", R"({"format": "tavuan-layout", "root": {"rotation": 1e30}})", "rotation"},
        {"two key frames at once", R"({"format": "tavuan-layout", "root": {"timeline": {"opacity": [{"frame": 1, "value": 0}, {"frame": 1, "value": 9}]}}})", "two key frames"},
        {"unknown property", R"({"format": "tavuan-layout", "root": {"timeline": {"skew": []}}})", "skew"},
        {"key frame without value", R"({"format": "tavuan-layout", "root": {"timeline": {"scale": [{"frame": 1}]}}})", "value"},
        {"negative frame", R"({"format": "tavuan-layout", "root": {"timeline": {"scale": [{"frame": -1, "value": 1}]}}})", "frame"},
        {"range backwards", R"({"format": "tavuan-layout", "animations": [{"name": "x", "start": 9, "end": 2}], "root": {}})", "before"},
        {"children not a list", R"({"format": "tavuan-layout", "root": {"children": {}}})", "children"},
        {"nested too deeply", deep, "deeply"},
        {"bad direction", R"({"format": "tavuan-layout", "root": {"type": "ListView", "direction": "diagonal"}})", "direction"},
        {"start char too long", R"({"format": "tavuan-layout", "root": {"type": "TextAtlas", "startChar": "01"}})", "startChar"},
    };
    for (const auto& c : cases) {
        // A new string for each case, so that the message of the case before cannot satisfy the
        // search below.
        std::string error;
        EXPECT_FALSE(parseLayoutDocument(c.json, &error)) << c.what;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

}  // namespace
