/*
 * Turns JSON text into a document and moves single members into a ResultDictionary. Lookups go
 * through member, whose null for "not there" is passed on to toInt, toText and toBool, which turn
 * it into a default. The copy functions test for presence first, so an absent member leaves no
 * key, while one of the wrong type is stored as the default.
 */
#include "services/JsonFields.h"

#include <limits>

namespace jsonfields {
namespace {

// Compares before casting, because converting an out-of-range double to an integer is undefined in
// C++. 3e9 gives 2147483647, and -2.9 is cut to -2.
int32_t clampToInt(double value) {
    constexpr double lowest = std::numeric_limits<int32_t>::min();
    constexpr double highest = std::numeric_limits<int32_t>::max();
    if (value <= lowest) return std::numeric_limits<int32_t>::min();
    if (value >= highest) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(value);
}

}  // namespace

bool parseObject(const std::string& text, rapidjson::Document& document) {
    // Iterative parsing: a deeply nested answer must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    return !document.HasParseError() && document.IsObject();
}

// The pointer refers into the parsed document, so it must not be used after that document is gone
// or changed.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

const Value* memberObject(const Value& object, const char* key) {
    const Value* value = member(object, key);
    return value != nullptr && value->IsObject() ? value : nullptr;
}

const Value* memberArray(const Value& object, const char* key) {
    const Value* value = member(object, key);
    return value != nullptr && value->IsArray() ? value : nullptr;
}

int32_t toInt(const Value* value) {
    if (value == nullptr || !value->IsNumber()) return 0;
    if (value->IsInt()) return value->GetInt();
    // IsInt has already failed, so the value lies outside 32 bits and only its side matters:
    // 3000000000 is not below the minimum and becomes 2147483647.
    if (value->IsInt64()) {
        int64_t wide = value->GetInt64();
        if (wide < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
        return std::numeric_limits<int32_t>::max();
    }
    if (value->IsUint64()) return std::numeric_limits<int32_t>::max();
    return clampToInt(value->GetDouble());
}

std::string toText(const Value* value) {
    if (value == nullptr) return {};
    if (value->IsString()) return std::string(value->GetString(), value->GetStringLength());
    // Numbers with a fraction or exponent, such as 5.0, are stored as doubles, match neither
    // integer test and read empty.
    if (value->IsInt64()) return std::to_string(value->GetInt64());
    if (value->IsUint64()) return std::to_string(value->GetUint64());
    return {};
}

bool toBool(const Value* value) { return value != nullptr && value->IsTrue(); }

void copyInt(ResultDictionary& to, const Value& object, const char* name, const std::string& key) {
    if (const Value* value = member(object, name)) to.setInteger(key, toInt(value));
}

void copyText(ResultDictionary& to, const Value& object, const char* name, const std::string& key) {
    if (const Value* value = member(object, name)) to.setText(key, toText(value));
}

void copyBool(ResultDictionary& to, const Value& object, const char* name, const std::string& key) {
    if (const Value* value = member(object, name)) to.setBool(key, toBool(value));
}

// Here the JSON type picks the setter, so null, arrays and objects leave no key at all, where
// copyInt would store 0.
void copyAsSent(ResultDictionary& to, const Value& object, const char* name) {
    const Value* value = member(object, name);
    if (value == nullptr) return;
    if (value->IsString()) {
        to.setText(name, toText(value));
    } else if (value->IsBool()) {
        to.setBool(name, value->IsTrue());
    } else if (value->IsNumber()) {
        to.setInteger(name, toInt(value));
    }
}

}  // namespace jsonfields
