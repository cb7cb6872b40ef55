/*
 * Turns the JSON text of a layout into a LayoutDocument, checking types, ranges and key names on
 * the way; it creates descriptions, not live widgets. parseLayoutDocument() parses the text, then
 * Parser::document() reads the header and hands the root to widget(), which calls itself for
 * children. Helpers return false on bad input and that result travels straight up, so the caller
 * gets either a complete document or nullopt with the first error. An absent optional key counts
 * as success and leaves the default in place.
 */
#include "engine/ui/LayoutDocument.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

namespace engine::ui {
namespace {

using Value = rapidjson::Value;

// Holds the state of one run: the first error and the widget count both build up over the whole
// recursion, so every document needs a new instance.
struct Parser {
    std::string error;
    // Counts widgets over the whole tree, not per parent, for the comparison with
    // kMaxLayoutWidgets.
    size_t widgets = 0;

    bool fail(const std::string& where, const std::string& what) {
        // The first message wins, so an outer check may call fail() again without hiding the
        // precise cause. A key frame opacity of 300 is reported by number() as "out of range", and
        // the later "opacity not 0..255" is dropped; -5 passes number() and gets the second
        // message. Returning false lets callers write return fail(...).
        if (error.empty()) error = where + ": " + what;
        return false;
    }

    // Returns null only for an absent key. A JSON null still gives a pointer and then fails the
    // caller's type check. The value must already be known to be an object, which callers test
    // first.
    static const Value* member(const Value& object, const char* key) {
        auto m = object.FindMember(key);
        return m == object.MemberEnd() ? nullptr : &m->value;
    }

    bool number(const Value& v, const std::string& where, float& out, float limit = 1e6f) {
        if (!v.IsNumber()) return fail(where, "not a number");
        double d = v.GetDouble();
        // The limit applies to both signs, so callers that need a non-negative value test that
        // themselves. Checking the double before the cast keeps a value such as 1e300, which no
        // float can hold, from reaching it.
        if (!std::isfinite(d) || std::fabs(d) > limit) return fail(where, "out of range");
        out = static_cast<float>(d);
        return true;
    }

    // True means "absent or valid". On absence out is untouched, so it must already hold its
    // default.
    bool optNumber(const Value& object, const char* key, const std::string& where, float& out, float limit = 1e6f) {
        const Value* v = member(object, key);
        return !v || number(*v, where + "." + key, out, limit);
    }

    bool optInt(const Value& object, const char* key, const std::string& where, int& out, int lo, int hi) {
        const Value* v = member(object, key);
        if (!v) return true;
        // Both bounds are inclusive. A number written with a decimal point, such as 3.0, is stored
        // as a double by RapidJSON and is refused here.
        if (!v->IsInt()) return fail(where + "." + key, "not an integer");
        int i = v->GetInt();
        if (i < lo || i > hi) return fail(where + "." + key, "out of range");
        out = i;
        return true;
    }

    bool optBool(const Value& object, const char* key, const std::string& where, bool& out) {
        const Value* v = member(object, key);
        if (!v) return true;
        if (!v->IsBool()) return fail(where + "." + key, "not true or false");
        out = v->GetBool();
        return true;
    }

    bool optString(const Value& object, const char* key, const std::string& where, std::string& out) {
        const Value* v = member(object, key);
        if (!v) return true;
        if (!v->IsString()) return fail(where + "." + key, "not a string");
        // Copying by length keeps any zero character inside the string, where a plain C string
        // copy would stop.
        out.assign(v->GetString(), v->GetStringLength());
        return true;
    }

    // The first number is written before the second is checked, so after a failure the outputs may
    // be half set and must not be used.
    bool pair(const Value& v, const std::string& where, float& a, float& b) {
        if (!v.IsArray() || v.Size() != 2) return fail(where, "not a pair of numbers");
        return number(v[0], where, a) && number(v[1], where, b);
    }

    // The optional stays empty for an absent key, which lets the caller tell "not given" from an
    // explicit [0, 0].
    bool optVec2(const Value& object, const char* key, const std::string& where, std::optional<Vec2>& out) {
        const Value* v = member(object, key);
        if (!v) return true;
        float x = 0, y = 0;
        if (!pair(*v, where + "." + key, x, y)) return false;
        out = Vec2(x, y);
        return true;
    }

    // Channels are gathered locally and out is assigned only after all three pass, so a bad colour
    // leaves the old one whole.
    bool colour(const Value& v, const std::string& where, Color3B& out) {
        if (!v.IsArray() || v.Size() != 3) return fail(where, "not [r, g, b]");
        uint8_t c[3];
        for (rapidjson::SizeType i = 0; i < 3; ++i) {
            if (!v[i].IsInt() || v[i].GetInt() < 0 || v[i].GetInt() > 255) return fail(where, "channel not 0..255");
            c[i] = static_cast<uint8_t>(v[i].GetInt());
        }
        out = Color3B(c[0], c[1], c[2]);
        return true;
    }

    bool optColour(const Value& object, const char* key, const std::string& where, Color3B& out) {
        const Value* v = member(object, key);
        return !v || colour(*v, where + "." + key, out);
    }

    // {"frame": "x.png"} or {"file": "x.png"}
    bool optImage(const Value& object, const char* key, const std::string& where, ImageRef& out) {
        const Value* v = member(object, key);
        if (!v) return true;
        std::string here = where + "." + key;
        if (!v->IsObject()) return fail(here, "not {\"frame\": ...} or {\"file\": ...}");
        const Value* frame = member(*v, "frame");
        const Value* file = member(*v, "file");
        // The two tests are equal when both keys are present or both are missing, and either case
        // is an error. Past this point exactly one pointer is set, so name cannot be null.
        if ((frame != nullptr) == (file != nullptr)) return fail(here, "needs exactly one of frame or file");
        const Value* name = frame ? frame : file;
        if (!name->IsString()) return fail(here, "image name is not a string");
        out.name.assign(name->GetString(), name->GetStringLength());
        out.isFrame = frame != nullptr;
        return true;
    }

    // One routine serves both axes: left and top become Start, right and bottom become End. An
    // empty string counts as absent and keeps the default.
    bool align(const Value& object, const char* key, const std::string& where, TextAlign& out) {
        std::string text;
        if (!optString(object, key, where, text)) return false;
        if (text.empty()) return true;
        if (text == "left" || text == "top") out = TextAlign::Start;
        else if (text == "center") out = TextAlign::Center;
        else if (text == "right" || text == "bottom") out = TextAlign::End;
        else return fail(where + "." + key, "unknown alignment " + text);
        return true;
    }

    // Every key of a widget is a common one or one of its kind's: a key another kind reads (an
    // "image" on a Text) or a misspelt one would otherwise be dropped without a word.
    bool keysBelong(const Value& v, WidgetKind k, const std::string& where) {
        static const char* const common[] = {"type", "name", "tag", "position", "anchor", "size", "scale",
                                             "rotation", "zOrder", "visible", "opacity", "color", "touchEnabled",
                                             "swallowTouches", "enabled", "bright", "flipX", "flipY", "children",
                                             "timeline"};
        // Indexed by the numeric value of WidgetKind, so the rows must stand in enum order and a
        // new kind needs its own row. A key newly read in widget() must be listed here or in
        // common, or documents using it are refused.
        static const std::vector<std::vector<const char*>> byKind = {
            /* Node */ {},
            /* Layout */ {"backgroundColor", "backgroundOpacity", "image", "scale9", "capInsets", "clipping"},
            /* ImageView */ {"image", "scale9", "capInsets"},
            /* Sprite */ {"image"},
            /* Text */ {"text", "fontName", "fontSize", "textColor", "hAlign", "vAlign"},
            /* TextAtlas */ {"text", "charMap", "itemWidth", "itemHeight", "startChar"},
            /* Button */
            {"image", "pressed", "disabled", "scale9", "capInsets", "text", "fontName", "fontSize", "textColor",
             "zoomScale", "pressedActionEnabled"},
            /* CheckBox */ {"background", "backgroundSelected", "cross", "backgroundDisabled", "crossDisabled", "selected"},
            /* ListView */ {"direction", "itemMargin", "scrollBarEnabled", "bounce", "backgroundColor", "backgroundOpacity"},
        };
        const auto& own = byKind[static_cast<size_t>(k)];
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            const std::string key(it->name.GetString(), it->name.GetStringLength());
            auto is = [&](const char* name) { return key == name; };
            if (std::none_of(std::begin(common), std::end(common), is) && std::none_of(own.begin(), own.end(), is)) {
                // The message names the kind, not the type as written: a "Layout" root with a
                // "text" key gives "root.text: not a key of a Panel".
                return fail(where + "." + key, "not a key of a " + std::string(kindName(k)));
            }
        }
        return true;
    }

    // Also indexed by enum value, so the order must match WidgetKind. The text agrees with
    // widgetKindName().
    static const char* kindName(WidgetKind k) {
        static const char* const names[] = {"Node", "Panel", "ImageView", "Sprite", "Text", "TextAtlas",
                                            "Button", "CheckBox", "ListView"};
        return names[static_cast<size_t>(k)];
    }

    // The match is exact and case-sensitive. "Panel" and "Layout" are two spellings of the same
    // kind.
    bool kind(const std::string& type, const std::string& where, WidgetKind& out) {
        static const std::pair<const char*, WidgetKind> kinds[] = {
            {"Node", WidgetKind::Node},         {"Panel", WidgetKind::Layout},      {"Layout", WidgetKind::Layout},
            {"ImageView", WidgetKind::ImageView}, {"Sprite", WidgetKind::Sprite},   {"Text", WidgetKind::Text},
            {"TextAtlas", WidgetKind::TextAtlas}, {"Button", WidgetKind::Button},   {"CheckBox", WidgetKind::CheckBox},
            {"ListView", WidgetKind::ListView}};
        for (const auto& [name, k] : kinds) {
            if (type == name) {
                out = k;
                return true;
            }
        }
        return fail(where + ".type", "unknown widget type " + type);
    }

    bool keyFrame(const Value& v, TimelineProperty property, const std::string& where, KeyFrame& out) {
        if (!v.IsObject()) return fail(where, "key frame is not an object");
        if (!optInt(v, "frame", where, out.frame, 0, kMaxTimelineFrame)) return false;
        // optInt() accepts a missing key, so this separate test is what makes "frame" required.
        if (!member(v, "frame")) return fail(where, "key frame without frame");
        const Value* value = member(v, "value");
        if (!value) return fail(where, "key frame without value");
        std::string here = where + ".value";
        switch (property) {
            case TimelineProperty::Position:
                if (!pair(*value, here, out.x, out.y)) return false;
                break;
            case TimelineProperty::Scale:
                // A single number scales both axes, so 2 is stored as x = 2, y = 2; a pair sets
                // them separately.
                if (value->IsNumber()) {
                    if (!number(*value, here, out.x, 1e4f)) return false;
                    out.y = out.x;
                } else if (!pair(*value, here, out.x, out.y)) {
                    return false;
                }
                break;
            case TimelineProperty::Rotation:
                if (!number(*value, here, out.x)) return false;
                break;
            case TimelineProperty::Opacity:
                if (!number(*value, here, out.x, 255) || out.x < 0) return fail(here, "opacity not 0..255");
                break;
            case TimelineProperty::Visible:
                // Visibility shares the numeric x field as 1 or 0. Tweening is switched off
                // because there is nothing between shown and hidden, and the test after the switch
                // skips the "tween" key for this property so that a document cannot turn it on
                // again.
                if (!value->IsBool()) return fail(here, "not true or false");
                out.x = value->GetBool() ? 1.0f : 0.0f;
                out.tween = false;
                break;
        }
        if (property != TimelineProperty::Visible && !optBool(v, "tween", where, out.tween)) return false;
        std::string ease;
        if (!optString(v, "ease", where, ease)) return false;
        // A missing or empty "ease" means linear.
        if (ease.empty() || ease == "linear") out.easing = Easing::Linear;
        else if (ease == "in") out.easing = Easing::EaseIn;
        else if (ease == "out") out.easing = Easing::EaseOut;
        else if (ease == "inOut") out.easing = Easing::EaseInOut;
        else return fail(where + ".ease", "unknown easing " + ease);
        return true;
    }

    // Reads an object whose keys are property names and whose values are lists of key frames,
    // giving one track for each list that is not empty.
    bool timeline(const Value& v, const std::string& where, std::vector<TimelineTrack>& out) {
        if (!v.IsObject()) return fail(where, "timeline is not an object");
        static const std::pair<const char*, TimelineProperty> properties[] = {
            {"position", TimelineProperty::Position}, {"scale", TimelineProperty::Scale},
            {"rotation", TimelineProperty::Rotation}, {"opacity", TimelineProperty::Opacity},
            {"visible", TimelineProperty::Visible}};
        for (auto it = v.MemberBegin(); it != v.MemberEnd(); ++it) {
            std::string key(it->name.GetString(), it->name.GetStringLength());
            std::string here = where + "." + key;
            auto found = std::find_if(std::begin(properties), std::end(properties),
                                      [&](const auto& p) { return key == p.first; });
            if (found == std::end(properties)) return fail(here, "unknown timeline property");
            if (!it->value.IsArray()) return fail(here, "not a list of key frames");
            TimelineTrack track;
            track.property = found->second;
            for (rapidjson::SizeType i = 0; i < it->value.Size(); ++i) {
                KeyFrame frame;
                if (!keyFrame(it->value[i], track.property, here + "[" + std::to_string(i) + "]", frame)) return false;
                track.frames.push_back(frame);
            }
            // Frames may be listed in any order in the document. Sorting puts equal frame numbers
            // next to each other, which the neighbour comparison below depends on: 30, 0, 30
            // becomes 0, 30, 30 and is refused.
            std::stable_sort(track.frames.begin(), track.frames.end(),
                             [](const KeyFrame& a, const KeyFrame& b) { return a.frame < b.frame; });
            for (size_t i = 1; i < track.frames.size(); ++i) {
                if (track.frames[i].frame == track.frames[i - 1].frame) return fail(here, "two key frames at one frame");
            }
            // An empty list adds no track, so each track in the result has at least one key frame.
            if (!track.frames.empty()) out.push_back(std::move(track));
        }
        return true;
    }

    // Fills out from one JSON object, then recurses into its children. The root has depth 0 and
    // each level adds one, so the depth test bounds the recursion and with it the call stack. Both
    // limits are tested before any key is read.
    bool widget(const Value& v, const std::string& where, int depth, WidgetDesc& out) {
        if (depth > kMaxLayoutDepth) return fail(where, "nested too deeply");
        if (++widgets > kMaxLayoutWidgets) return fail(where, "too many widgets");
        if (!v.IsObject()) return fail(where, "widget is not an object");
        std::string type = "Node";
        // The order matters: the type gives the kind, and the kind decides which keys are allowed.
        // Without a "type" key the widget is a plain Node.
        if (!optString(v, "type", where, type) || !kind(type, where, out.kind) || !keysBelong(v, out.kind, where)) {
            return false;
        }
        // Read into locals first because they need a further check or conversion before they fit
        // the fields of out.
        std::optional<Vec2> position, size;
        float opacity = 255;
        // The chain stops at the first failure, so later keys are not read and the error belongs
        // to the earliest bad key in this order, not in the document's order.
        if (!optString(v, "name", where, out.name) || !optInt(v, "tag", where, out.tag, -1, 1 << 30) ||
            !optInt(v, "zOrder", where, out.zOrder, -100000, 100000) || !optVec2(v, "position", where, position) ||
            !optVec2(v, "anchor", where, out.anchor) || !optVec2(v, "size", where, size) ||
            !optNumber(v, "rotation", where, out.rotation) || !optBool(v, "visible", where, out.visible) ||
            !optColour(v, "color", where, out.colour) || !optNumber(v, "opacity", where, opacity, 255) ||
            !optBool(v, "swallowTouches", where, out.swallowTouches) || !optBool(v, "flipX", where, out.flipX) ||
            !optBool(v, "flipY", where, out.flipY)) {
            return false;
        }
        if (opacity < 0) return fail(where + ".opacity", "not 0..255");
        // number() has capped the value at 255 and the line above has refused negatives, so the
        // rounded result fits in a byte; 127.5 becomes 128.
        out.opacity = static_cast<uint8_t>(std::lround(opacity));
        if (position) out.position = *position;
        if (size) {
            if (size->x < 0 || size->y < 0) return fail(where + ".size", "negative");
            out.size = Size(size->x, size->y);
        }
        if (const Value* scale = member(v, "scale")) {
            if (scale->IsNumber()) {
                if (!number(*scale, where + ".scale", out.scaleX, 1e4f)) return false;
                // A single number applies to both axes, as in a scale key frame.
                out.scaleY = out.scaleX;
            } else if (!pair(*scale, where + ".scale", out.scaleX, out.scaleY)) {
                return false;
            }
        }
        if (const Value* touch = member(v, "touchEnabled")) {
            if (!touch->IsBool()) return fail(where + ".touchEnabled", "not true or false");
            out.touchEnabled = touch->GetBool();
        }
        if (!optImage(v, "image", where, out.image) || !optBool(v, "scale9", where, out.scale9)) return false;
        if (const Value* insets = member(v, "capInsets")) {
            if (!insets->IsArray() || insets->Size() != 4) return fail(where + ".capInsets", "not [x, y, w, h]");
            float r[4];
            for (rapidjson::SizeType i = 0; i < 4; ++i) {
                // All four values must be zero or more; number() alone would let negatives
                // through.
                if (!number((*insets)[i], where + ".capInsets", r[i]) || r[i] < 0) return fail(where + ".capInsets", "bad value");
            }
            out.capInsets = Rect(r[0], r[1], r[2], r[3]);
        }
        std::string startChar;
        // These keys are read without looking at the kind. That works because keysBelong() has
        // already refused keys foreign to this kind, so the reads for other kinds find nothing and
        // leave defaults.
        if (!optString(v, "text", where, out.text) || !optString(v, "fontName", where, out.fontName) ||
            !optNumber(v, "fontSize", where, out.fontSize, 512) || !align(v, "hAlign", where, out.alignH) ||
            !align(v, "vAlign", where, out.alignV) || !optColour(v, "textColor", where, out.textColour) ||
            !optImage(v, "charMap", where, out.charMap) || !optInt(v, "itemWidth", where, out.itemWidth, 0, 4096) ||
            !optInt(v, "itemHeight", where, out.itemHeight, 0, 4096) || !optString(v, "startChar", where, startChar) ||
            !optImage(v, "pressed", where, out.pressed) || !optImage(v, "disabled", where, out.disabled) ||
            !optNumber(v, "zoomScale", where, out.zoomScale, 10) ||
            !optBool(v, "pressedActionEnabled", where, out.pressedActionEnabled) ||
            !optBool(v, "enabled", where, out.enabled) || !optBool(v, "bright", where, out.bright) ||
            !optImage(v, "background", where, out.background) ||
            !optImage(v, "backgroundSelected", where, out.backgroundSelected) || !optImage(v, "cross", where, out.cross) ||
            !optImage(v, "backgroundDisabled", where, out.backgroundDisabled) ||
            !optImage(v, "crossDisabled", where, out.crossDisabled) || !optBool(v, "selected", where, out.selected) ||
            !optBool(v, "clipping", where, out.clipping) || !optNumber(v, "itemMargin", where, out.itemMargin) ||
            !optBool(v, "scrollBarEnabled", where, out.scrollBarEnabled) || !optBool(v, "bounce", where, out.bounce)) {
            return false;
        }
        // Tested for every kind, even when no "fontSize" was given, so the default in WidgetDesc
        // must be positive too.
        if (out.fontSize <= 0) return fail(where + ".fontSize", "not positive");
        if (!startChar.empty()) {
            // The size is in bytes, so a character outside ASCII, which takes two or more bytes in
            // UTF-8, is refused.
            if (startChar.size() != 1) return fail(where + ".startChar", "not one character");
            out.startChar = startChar[0];
        }
        if (const Value* bg = member(v, "backgroundColor")) {
            Color3B c;
            // Parsed into a local first, so the description gets a background colour only when the
            // key is present and valid.
            if (!colour(*bg, where + ".backgroundColor", c)) return false;
            out.backgroundColour = c;
        }
        float bgOpacity = 255;
        if (!optNumber(v, "backgroundOpacity", where, bgOpacity, 255) || bgOpacity < 0) {
            return fail(where + ".backgroundOpacity", "not 0..255");
        }
        out.backgroundOpacity = static_cast<uint8_t>(std::lround(bgOpacity));
        std::string direction;
        if (!optString(v, "direction", where, direction)) return false;
        // Only "horizontal" writes the field; "vertical", an empty string and an absent key all
        // leave the default.
        if (direction == "horizontal") out.vertical = false;
        else if (!direction.empty() && direction != "vertical") return fail(where + ".direction", "not vertical or horizontal");
        if (const Value* t = member(v, "timeline")) {
            if (!timeline(*t, where + ".timeline", out.timeline)) return false;
        }
        if (const Value* children = member(v, "children")) {
            if (!children->IsArray()) return fail(where + ".children", "not a list");
            for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
                WidgetDesc child;
                std::string here = where + "/" + (out.name.empty() ? std::to_string(i) : out.name) + "[" + std::to_string(i) + "]";
                // Each child is built in a local and moved into the list only once its whole
                // subtree has passed. Children keep the order of the document.
                if (!widget((*children)[i], here, depth + 1, child)) return false;
                out.children.push_back(std::move(child));
            }
        }
        return true;
    }

    // Only "format" and "root" are required; the other header keys may be absent.
    bool document(const Value& v, LayoutDocument& out) {
        if (!v.IsObject()) return fail("document", "not a JSON object");
        const Value* format = member(v, "format");
        // The type is tested before GetString(), which may only be called on a string.
        if (!format || !format->IsString() || std::string(format->GetString()) != "tavuan-layout") {
            return fail("document", "format is not \"tavuan-layout\"");
        }
        if (const Value* size = member(v, "designSize")) {
            float w = 0, h = 0;
            // pair() has its own message for a wrong shape, and fail() keeps it; "not positive"
            // appears only when both numbers were read and one is zero or less.
            if (!pair(*size, "designSize", w, h) || w <= 0 || h <= 0) return fail("designSize", "not positive");
            out.designSize = Size(w, h);
        }
        if (const Value* sheets = member(v, "sheets")) {
            if (!sheets->IsArray()) return fail("sheets", "not a list");
            for (const auto& s : sheets->GetArray()) {
                if (!s.IsString()) return fail("sheets", "not a list of names");
                out.sheets.emplace_back(s.GetString(), s.GetStringLength());
            }
        }
        if (!optInt(v, "duration", "document", out.duration, 0, kMaxTimelineFrame)) return false;
        if (const Value* animations = member(v, "animations")) {
            if (!animations->IsArray()) return fail("animations", "not a list");
            for (const auto& a : animations->GetArray()) {
                if (!a.IsObject()) return fail("animations", "not a list of objects");
                AnimationRange range;
                if (!optString(a, "name", "animations", range.name) ||
                    !optInt(a, "start", "animations", range.start, 0, kMaxTimelineFrame) ||
                    !optInt(a, "end", "animations", range.end, 0, kMaxTimelineFrame)) {
                    return false;
                }
                // A range may cover a single frame: start 30 with end 30 passes, end 29 does not.
                if (range.end < range.start) return fail("animations." + range.name, "ends before it starts");
                out.animations.push_back(range);
            }
        }
        const Value* root = member(v, "root");
        if (!root) return fail("document", "no root widget");
        // The tree comes last, so header errors are reported before any widget is looked at.
        return widget(*root, "root", 0, out.root);
    }
};

}  // namespace

// Returns nullopt on failure and writes the reason to error if the pointer is not null; on success
// error is left as it was.
std::optional<LayoutDocument> parseLayoutDocument(std::string_view json, std::string* error) {
    rapidjson::Document doc;
    // The iterative flag makes RapidJSON parse without recursion, so deeply nested text cannot
    // exhaust the call stack before widget() gets to apply its depth limit. The length is passed
    // because a string_view need not end in a zero.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        if (error) {
            *error = std::string("JSON error: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                     std::to_string(doc.GetErrorOffset());
        }
        return std::nullopt;
    }
    Parser parser;
    LayoutDocument document;
    if (!parser.document(doc, document)) {
        if (error) *error = parser.error;
        return std::nullopt;
    }
    return document;
}

// Each name returned for a listed kind is one that Parser::kind() accepts as a "type", with Layout
// given as "Panel". The "?" after the switch covers values outside the enum.
const char* widgetKindName(WidgetKind kind) {
    switch (kind) {
        case WidgetKind::Node: return "Node";
        case WidgetKind::Layout: return "Panel";
        case WidgetKind::ImageView: return "ImageView";
        case WidgetKind::Sprite: return "Sprite";
        case WidgetKind::Text: return "Text";
        case WidgetKind::TextAtlas: return "TextAtlas";
        case WidgetKind::Button: return "Button";
        case WidgetKind::CheckBox: return "CheckBox";
        case WidgetKind::ListView: return "ListView";
    }
    return "?";
}

}  // namespace engine::ui
