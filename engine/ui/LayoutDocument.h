#pragma once
// The UI scene file as data: what the layout loader reads from resources/ui/X.json before it
// builds widgets. Parsing needs no scene graph, so that the parser can be fuzzed on its own. The
// format is described in engine/ui/README.md.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"

namespace engine::ui {

enum class WidgetKind { Node, Layout, ImageView, Sprite, Text, TextAtlas, Button, CheckBox, ListView };

// A picture by sprite-frame name (from a loaded sheet) or by file name.
struct ImageRef {
    std::string name;
    bool isFrame = false;
    bool empty() const { return name.empty(); }
};

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible };
enum class Easing { Linear, EaseIn, EaseOut, EaseInOut };

struct KeyFrame {
    int frame = 0;
    float x = 0, y = 0;  // the value; y only for position and scale; visible is x != 0
    bool tween = true;   // interpolate towards the next key frame (false: hold this value)
    Easing easing = Easing::Linear;
};

struct TimelineTrack {
    TimelineProperty property = TimelineProperty::Position;
    std::vector<KeyFrame> frames;  // sorted by frame, no frame twice
};

enum class TextAlign { Start, Center, End };

struct WidgetDesc {
    WidgetKind kind = WidgetKind::Node;
    std::string name;
    int tag = -1;
    int zOrder = 0;
    Vec2 position;
    std::optional<Vec2> anchor;  // default by kind when absent
    std::optional<Size> size;    // default by content when absent
    float scaleX = 1, scaleY = 1;
    float rotation = 0;
    bool visible = true;
    Color3B colour;
    uint8_t opacity = 255;
    std::optional<bool> touchEnabled;  // default by kind when absent
    bool swallowTouches = true;
    bool flipX = false, flipY = false;

    // ImageView, Sprite, Layout background
    ImageRef image;
    bool scale9 = false;
    Rect capInsets;  // in image pixels; zero means the middle third

    // Text, Button title
    std::string text;
    std::string fontName = "Arial";
    float fontSize = 24;
    TextAlign alignH = TextAlign::Start;
    TextAlign alignV = TextAlign::Start;
    Color3B textColour{255, 255, 255};

    // TextAtlas
    ImageRef charMap;
    int itemWidth = 0, itemHeight = 0;
    char startChar = '0';

    // Button (image = normal) and CheckBox
    ImageRef pressed, disabled;
    float zoomScale = 0.1f;
    bool pressedActionEnabled = true;
    bool enabled = true;
    bool bright = true;
    ImageRef background, backgroundSelected, cross, backgroundDisabled, crossDisabled;
    bool selected = false;

    // Layout and ListView
    std::optional<Color3B> backgroundColour;
    uint8_t backgroundOpacity = 255;
    bool clipping = false;
    bool vertical = true;
    float itemMargin = 0;
    bool scrollBarEnabled = true;
    bool bounce = false;

    std::vector<TimelineTrack> timeline;
    std::vector<WidgetDesc> children;
};

// A named frame range of the timeline ("open": 0-8, "close": 9-15).
struct AnimationRange {
    std::string name;
    int start = 0, end = 0;
};

struct LayoutDocument {
    Size designSize{1280, 720};
    std::vector<std::string> sheets;  // sprite sheets loaded before the widgets are built
    int duration = 0;                 // last frame of the timeline
    std::vector<AnimationRange> animations;
    WidgetDesc root;
};

// Limits that keep a hostile document from exhausting the stack or memory.
constexpr int kMaxLayoutDepth = 64;
constexpr size_t kMaxLayoutWidgets = 20000;
constexpr int kMaxTimelineFrame = 100000;

// Nothing, with the reason in `error`, when the text is not a valid layout document.
std::optional<LayoutDocument> parseLayoutDocument(std::string_view json, std::string* error = nullptr);

const char* widgetKindName(WidgetKind kind);

}  // namespace engine::ui
