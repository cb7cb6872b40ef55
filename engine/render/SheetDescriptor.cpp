/*
 * Converts between sheet JSON and SheetDescriptor. Parsing goes from the outside in: format tag,
 * texture, atlas size, then the frames, because readFrame needs the atlas size to bound each
 * rectangle. The first failure ends the parse with its reason passed to fail(), so a caller never
 * receives a partly filled sheet. Serializing writes the frames in the order of the vector.
 */
#include "engine/render/SheetDescriptor.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <set>

#include "engine/media/ImageCodec.h"

namespace engine {
namespace {

// The constant false lets a check record its reason and leave in one return statement. A null
// error just drops the message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Demands exactly n integers: for n = 4, [0, 0, 32] fails, and so does an element written 32.0,
// which rapidjson stores as a double. When it returns false, out may be partly written.
bool readInts(const rapidjson::Value& v, int* out, size_t n) {
    if (!v.IsArray() || v.Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!v[i].IsInt()) return false;
        out[i] = v[i].GetInt();
    }
    return true;
}

bool readFloats(const rapidjson::Value& v, float* out, size_t n) {
    if (!v.IsArray() || v.Size() != n) return false;
    for (rapidjson::SizeType i = 0; i < n; ++i) {
        if (!v[i].IsNumber()) return false;
        double d = v[i].GetDouble();
        // The finite test is needed beside the range test, since comparing NaN with the limit is
        // false and would let it through.
        if (!std::isfinite(d) || std::fabs(d) > kMaxImageSide) return false;
        out[i] = static_cast<float>(d);
    }
    return true;
}

// Fills frame from one member of the frames object. rect is required; rotated, offset and
// sourceSize may be absent and then mean unrotated, no offset and the size of rect. The width and
// height of sheet must be set before the call.
bool readFrame(const std::string& name, const rapidjson::Value& v, const SheetDescriptor& sheet, SheetFrame& frame,
               std::string* error) {
    if (!v.IsObject()) return fail(error, "frame " + name + " is not an object");
    frame.name = name;
    int rect[4];
    auto r = v.FindMember("rect");
    if (r == v.MemberEnd() || !readInts(r->value, rect, 4)) return fail(error, "frame " + name + ": bad rect");
    frame.x = rect[0];
    frame.y = rect[1];
    frame.width = rect[2];
    frame.height = rect[3];
    auto rot = v.FindMember("rotated");
    if (rot != v.MemberEnd()) {
        if (!rot->value.IsBool()) return fail(error, "frame " + name + ": bad rotated flag");
        frame.rotated = rot->value.GetBool();
    }
    if (frame.x < 0 || frame.y < 0 || frame.width <= 0 || frame.height <= 0) {
        return fail(error, "frame " + name + ": empty or negative rect");
    }
    // The stored region is turned for rotated frames.
    long long storedW = frame.rotated ? frame.height : frame.width;
    long long storedH = frame.rotated ? frame.width : frame.height;
    // The sums are made in long long because x and the width are each only known to fit an int and
    // could overflow together. A 40 x 20 frame stored rotated at x = 100 needs an atlas 120 wide,
    // not 140; ending exactly at the edge is allowed.
    if (frame.x + storedW > sheet.width || frame.y + storedH > sheet.height) {
        return fail(error, "frame " + name + " lies outside the atlas");
    }
    auto off = v.FindMember("offset");
    if (off != v.MemberEnd()) {
        float o[2];
        if (!readFloats(off->value, o, 2)) return fail(error, "frame " + name + ": bad offset");
        frame.offsetX = o[0];
        frame.offsetY = o[1];
    }
    // Without sourceSize the frame counts as untrimmed, so these defaults come before the optional
    // member is read.
    frame.sourceWidth = frame.width;
    frame.sourceHeight = frame.height;
    auto src = v.FindMember("sourceSize");
    if (src != v.MemberEnd()) {
        int s[2];
        if (!readInts(src->value, s, 2)) return fail(error, "frame " + name + ": bad sourceSize");
        // Compared with the unrotated size, whatever the storage: a 40 x 20 rect accepts a source
        // of 40 x 20 or 64 x 64, but not 64 x 16.
        if (s[0] < frame.width || s[1] < frame.height || s[0] > kMaxImageSide || s[1] > kMaxImageSide) {
            return fail(error, "frame " + name + ": sourceSize smaller than its rect or too large");
        }
        frame.sourceWidth = s[0];
        frame.sourceHeight = s[1];
    }
    return true;
}

}  // namespace

std::optional<SheetDescriptor> parseSheetDescriptor(std::string_view json, std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps nesting off the call stack, so deeply nested input cannot exhaust
    // it. The length is passed because a string_view need not end in a null character.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        fail(error, std::string("JSON error: ") + rapidjson::GetParseError_En(doc.GetParseError()) + " at " +
                        std::to_string(doc.GetErrorOffset()));
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        fail(error, "not a JSON object");
        return std::nullopt;
    }
    auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        std::string(format->value.GetString()) != "tavuan-sheet") {
        fail(error, "format is not \"tavuan-sheet\"");
        return std::nullopt;
    }
    SheetDescriptor sheet;
    auto texture = doc.FindMember("texture");
    if (texture == doc.MemberEnd() || !texture->value.IsString() || texture->value.GetStringLength() == 0) {
        fail(error, "no texture");
        return std::nullopt;
    }
    sheet.texture = texture->value.GetString();
    int size[2];
    auto sz = doc.FindMember("size");
    // The order of the tests matters: size is uninitialised until readInts has succeeded.
    if (sz == doc.MemberEnd() || !readInts(sz->value, size, 2) || size[0] <= 0 || size[1] <= 0 ||
        size[0] > kMaxImageSide || size[1] > kMaxImageSide) {
        fail(error, "bad atlas size");
        return std::nullopt;
    }
    sheet.width = size[0];
    sheet.height = size[1];
    auto frames = doc.FindMember("frames");
    if (frames == doc.MemberEnd() || !frames->value.IsObject()) {
        fail(error, "no frames object");
        return std::nullopt;
    }
    // rapidjson keeps repeated members of an object rather than merging them, so duplicates do
    // reach the loop and are caught by this set.
    std::set<std::string> seen;
    for (auto it = frames->value.MemberBegin(); it != frames->value.MemberEnd(); ++it) {
        // Built with the explicit length, so a name containing a null character is not cut short
        // and taken for another name.
        std::string name(it->name.GetString(), it->name.GetStringLength());
        if (name.empty()) {
            fail(error, "frame without a name");
            return std::nullopt;
        }
        if (!seen.insert(name).second) {
            fail(error, "frame " + name + " appears twice");
            return std::nullopt;
        }
        // A new frame for each member, because readFrame leaves rotated and the offsets untouched
        // when they are absent; a reused one would carry over the previous frame's values.
        SheetFrame frame;
        if (!readFrame(name, it->value, sheet, frame, error)) return std::nullopt;
        sheet.frames.push_back(std::move(frame));
    }
    return sheet;
}

// Writes what it is given without the parser's checks, so keeping names unique and rectangles
// inside the atlas is up to the caller. The members that are optional on reading are written for
// every frame.
std::string serializeSheetDescriptor(const SheetDescriptor& sheet) {
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    // Keeps each array on one line while the objects stay indented, so a rect takes one line
    // instead of six.
    w.SetFormatOptions(rapidjson::kFormatSingleLineArray);
    w.StartObject();
    w.Key("format");
    w.String("tavuan-sheet");
    w.Key("version");
    w.Int(1);
    w.Key("texture");
    w.String(sheet.texture);
    w.Key("size");
    w.StartArray();
    w.Int(sheet.width);
    w.Int(sheet.height);
    w.EndArray();
    w.Key("frames");
    w.StartObject();
    for (const auto& f : sheet.frames) {
        w.Key(f.name);
        w.StartObject();
        w.Key("rect");
        w.StartArray();
        w.Int(f.x);
        w.Int(f.y);
        w.Int(f.width);
        w.Int(f.height);
        w.EndArray();
        w.Key("rotated");
        w.Bool(f.rotated);
        w.Key("offset");
        w.StartArray();
        w.Double(f.offsetX);
        w.Double(f.offsetY);
        w.EndArray();
        w.Key("sourceSize");
        w.StartArray();
        w.Int(f.sourceWidth);
        w.Int(f.sourceHeight);
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

std::string sheetDescriptorNameFor(const std::string& requested) {
    const std::string suffix = ".plist";
    // The strict size test leaves a bare ".plist" unchanged, as it has no stem, and keeps the
    // subtraction below from wrapping for shorter names. The match is case-sensitive.
    if (requested.size() > suffix.size() &&
        requested.compare(requested.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return requested.substr(0, requested.size() - suffix.size()) + ".json";
    }
    return requested;
}

}  // namespace engine
