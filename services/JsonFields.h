#pragma once
// Reading the service's JSON answers without trusting their shape: every member read checks its
// type first, so a wrong type reads like a missing member (0, empty text, false) instead of
// tripping the JSON library's assertions.
#include <rapidjson/document.h>

#include <cstdint>
#include <string>

#include "services/ResultDictionary.h"

namespace jsonfields {

using Value = rapidjson::Value;

// Parses `text`; true only when it is a JSON object (every answer of the service is one).
bool parseObject(const std::string& text, rapidjson::Document& document);

// The member, or null when `object` is not an object or has no such member.
const Value* member(const Value& object, const char* key);
inline bool has(const Value& object, const char* key) { return member(object, key) != nullptr; }
const Value* memberObject(const Value& object, const char* key);
const Value* memberArray(const Value& object, const char* key);

// Integers are JSON numbers: integral values outside 32 bits are clamped, fractions cut off; any
// other type (or none) reads 0.
int32_t toInt(const Value* value);
// Texts are JSON strings; an integral number is taken in decimal; any other type reads empty.
std::string toText(const Value* value);
// True only for JSON true.
bool toBool(const Value* value);

inline int32_t intMember(const Value& object, const char* key) { return toInt(member(object, key)); }
inline std::string textMember(const Value& object, const char* key) { return toText(member(object, key)); }

// "each when present": the member goes into the dictionary under `key` only when it exists.
void copyInt(ResultDictionary& to, const Value& object, const char* member, const std::string& key);
void copyText(ResultDictionary& to, const Value& object, const char* member, const std::string& key);
void copyBool(ResultDictionary& to, const Value& object, const char* member, const std::string& key);
inline void copyInt(ResultDictionary& to, const Value& object, const char* name) { copyInt(to, object, name, name); }
inline void copyText(ResultDictionary& to, const Value& object, const char* name) { copyText(to, object, name, name); }
inline void copyBool(ResultDictionary& to, const Value& object, const char* name) { copyBool(to, object, name, name); }
// Keeps the member's own JSON type: string, boolean or number; other types are left out.
void copyAsSent(ResultDictionary& to, const Value& object, const char* name);

}  // namespace jsonfields
