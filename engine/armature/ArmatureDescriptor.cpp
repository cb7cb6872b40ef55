/*
 * Turns the JSON text of an animation file into plain armature data, or into nothing plus a
 * message. Parsing goes from the outside in: the format mark, the optional sheet list, then each
 * armature and its movements. The first error ends the whole parse, so a caller gets a complete
 * file or none. Names are kept distinct along the way, because later lookups go by name.
 */
#include "engine/armature/ArmatureDescriptor.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <set>

namespace engine::armature {
namespace {

using Value = rapidjson::Value;

// Returns false so that a check can report and leave in one statement; a null error drops the
// message.
bool fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

// Gives null for an absent key, so callers can test optional and required fields alike. v must be
// an object, as FindMember asserts.
const Value* member(const Value& v, const char* key) {
    auto m = v.FindMember(key);
    return m == v.MemberEnd() ? nullptr : &m->value;
}

// Fills out from one movement. name and frames are required; fps, duration and loop may be absent,
// but fail the file when present with a wrong type or range. On failure out may be partly filled,
// so the caller drops it.
bool readMovement(const Value& v, MovementData& out, std::string* error) {
    if (!v.IsObject()) return fail(error, "a movement is not an object");
    const Value* name = member(v, "name");
    if (!name || !name->IsString() || name->GetStringLength() == 0) return fail(error, "a movement without a name");
    out.name.assign(name->GetString(), name->GetStringLength());
    const Value* frames = member(v, "frames");
    if (!frames || !frames->IsArray() || frames->Empty()) return fail(error, "movement " + out.name + " has no frames");
    if (frames->Size() > kMaxMovementFrames) return fail(error, "movement " + out.name + " has too many frames");
    for (const auto& f : frames->GetArray()) {
        if (!f.IsString()) return fail(error, "movement " + out.name + ": frame names must be strings");
        out.frames.emplace_back(f.GetString(), f.GetStringLength());
    }
    if (const Value* fps = member(v, "fps")) {
        // The type test comes first, since GetDouble may be called on numbers only. 0 is refused
        // and 1000 is allowed.
        if (!fps->IsNumber() || !std::isfinite(fps->GetDouble()) || fps->GetDouble() <= 0 || fps->GetDouble() > 1000) {
            return fail(error, "movement " + out.name + ": fps not in 0..1000");
        }
        out.fps = static_cast<float>(fps->GetDouble());
    }
    // One frame per image unless the file says otherwise: 8 images give 8, while an explicit 12
    // holds the last image for 4 frames more.
    out.duration = static_cast<int>(out.frames.size());
    if (const Value* duration = member(v, "duration")) {
        if (!duration->IsInt() || duration->GetInt() < 1 || duration->GetInt() > kMaxMovementDuration) {
            return fail(error, "movement " + out.name + ": duration not a positive frame count");
        }
        out.duration = duration->GetInt();
    }
    if (const Value* loop = member(v, "loop")) {
        if (!loop->IsBool()) return fail(error, "movement " + out.name + ": loop not true or false");
        out.loop = loop->GetBool();
    }
    return true;
}

}  // namespace

// Searches in list order for the exact name. The result points into movements, so it holds only
// while that vector is left unchanged.
const MovementData* ArmatureData::movement(const std::string& wanted) const {
    for (const auto& m : movements) {
        if (m.name == wanted) return &m;
    }
    return nullptr;
}

std::optional<ArmatureFile> parseArmatureFile(std::string_view json, const std::string& defaultName,
                                              std::string* error) {
    rapidjson::Document doc;
    // The iterative parser keeps its state off the call stack, so deeply nested input cannot
    // overflow it. The size is passed because a string_view need not end in a zero byte.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError()) {
        fail(error, std::string("JSON error: ") + rapidjson::GetParseError_En(doc.GetParseError()));
        return std::nullopt;
    }
    if (!doc.IsObject()) {
        fail(error, "not a JSON object");
        return std::nullopt;
    }
    const Value* format = member(doc, "format");
    if (!format || !format->IsString() || std::string(format->GetString()) != "tavuan-armature") {
        fail(error, "format is not \"tavuan-armature\"");
        return std::nullopt;
    }
    ArmatureFile file;
    if (const Value* sheets = member(doc, "sheets")) {
        if (!sheets->IsArray()) {
            fail(error, "sheets is not a list");
            return std::nullopt;
        }
        for (const auto& s : sheets->GetArray()) {
            if (!s.IsString()) {
                fail(error, "sheets must be names");
                return std::nullopt;
            }
            file.sheets.emplace_back(s.GetString(), s.GetStringLength());
        }
    }
    const Value* armatures = member(doc, "armatures");
    if (!armatures || !armatures->IsArray() || armatures->Empty()) {
        fail(error, "no armatures");
        return std::nullopt;
    }
    std::set<std::string> names;
    for (const auto& a : armatures->GetArray()) {
        if (!a.IsObject()) {
            fail(error, "an armature is not an object");
            return std::nullopt;
        }
        ArmatureData data;
        // Used when the armature has no name of its own, so two unnamed armatures in one file
        // clash in the distinctness test below.
        data.name = defaultName;
        if (const Value* name = member(a, "name")) {
            if (!name->IsString()) {
                fail(error, "an armature name is not a string");
                return std::nullopt;
            }
            data.name.assign(name->GetString(), name->GetStringLength());
        }
        if (data.name.empty() || !names.insert(data.name).second) {
            fail(error, "armature names must be present and distinct");
            return std::nullopt;
        }
        const Value* movements = member(a, "movements");
        // An empty list is accepted here, unlike the armatures list, which needs at least one
        // entry.
        if (!movements || !movements->IsArray()) {
            fail(error, "armature " + data.name + " has no movements");
            return std::nullopt;
        }
        std::set<std::string> movementNames;
        for (const auto& m : movements->GetArray()) {
            MovementData movement;
            if (!readMovement(m, movement, error)) return std::nullopt;
            if (!movementNames.insert(movement.name).second) {
                fail(error, "armature " + data.name + ": movement " + movement.name + " appears twice");
                return std::nullopt;
            }
            data.movements.push_back(std::move(movement));
        }
        file.armatures.push_back(std::move(data));
    }
    return file;
}

}  // namespace engine::armature
