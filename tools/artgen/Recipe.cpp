/*
 * Turns a JSON recipe into a list of entries and offers readers that fetch single fields with a
 * default. Loading runs from file to text to parsed document, then copies name, kind and size out
 * of each object; the first failure fills the error text and returns null, so a half-read recipe
 * never comes out. The readers treat a missing key and a value of the wrong type alike, but they
 * need a JSON object to look in.
 */
#include "tools/artgen/Recipe.h"

#include <fstream>
#include <sstream>

namespace artgen {

std::optional<engine::Rgba> parseColour(const std::string& text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    unsigned value = 0;
    for (size_t i = 1; i < text.size(); ++i) {
        char c = text[i];
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<unsigned>(digit);
    }
    // Six digits mean opaque: #102030 becomes 0x102030FF, so red is 0x10 and alpha 255. Eight
    // digits already fill the 32 bits, with alpha lowest.
    if (text.size() == 7) value = (value << 8) | 0xFF;
    return engine::Rgba{static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
}

std::unique_ptr<Recipe> Recipe::load(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return nullptr;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto recipe = std::make_unique<Recipe>();
    recipe->document_.Parse(text.str().c_str());
    if (recipe->document_.HasParseError() || !recipe->document_.IsObject()) {
        error = path + " is not a JSON object";
        return nullptr;
    }
    auto images = recipe->document_.FindMember("images");
    if (images == recipe->document_.MemberEnd() || !images->value.IsArray()) {
        error = path + " has no \"images\" array";
        return nullptr;
    }
    for (const auto& v : images->value.GetArray()) {
        RecipeEntry entry;
        // Points into document_, so an entry's json must not be used after its Recipe is
        // destroyed.
        entry.json = &v;
        // Must come before the field readers, since FindMember requires an object.
        if (!v.IsObject()) {
            error = "an entry of " + path + " is not an object";
            return nullptr;
        }
        entry.name = stringField(v, "name");
        entry.kind = stringField(v, "kind", "layers");
        auto size = v.FindMember("size");
        // Any other shape, such as [64, 64.5] or three numbers, is no error here: both width and
        // height stay 0.
        if (size != v.MemberEnd() && size->value.IsArray() && size->value.Size() == 2 && size->value[0].IsInt() &&
            size->value[1].IsInt()) {
            entry.width = size->value[0].GetInt();
            entry.height = size->value[1].GetInt();
        }
        if (entry.name.empty()) {
            error = "an entry of " + path + " has no name";
            return nullptr;
        }
        recipe->entries_.push_back(entry);
    }
    return recipe;
}

std::string stringField(const rapidjson::Value& v, const char* key, const std::string& fallback) {
    auto m = v.FindMember(key);
    return m != v.MemberEnd() && m->value.IsString() ? std::string(m->value.GetString()) : fallback;
}

float numberField(const rapidjson::Value& v, const char* key, float fallback) {
    auto m = v.FindMember(key);
    return m != v.MemberEnd() && m->value.IsNumber() ? static_cast<float>(m->value.GetDouble()) : fallback;
}

bool boolField(const rapidjson::Value& v, const char* key, bool fallback) {
    auto m = v.FindMember(key);
    return m != v.MemberEnd() && m->value.IsBool() ? m->value.GetBool() : fallback;
}

engine::Rgba colourField(const rapidjson::Value& v, const char* key, engine::Rgba fallback) {
    // A missing key yields an empty string, which parseColour rejects by length, so absent and
    // malformed colours both end in the fallback.
    auto parsed = parseColour(stringField(v, key));
    return parsed ? *parsed : fallback;
}

bool hasField(const rapidjson::Value& v, const char* key) { return v.FindMember(key) != v.MemberEnd(); }

}  // namespace artgen
