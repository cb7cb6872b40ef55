#pragma once
// An art recipe: the images one generator run writes, read from a JSON file
// ({ "images": [ entry, ... ] }). resources/art/README.md documents every kind, shape and field.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "engine/media/Bitmap.h"

namespace artgen {

std::optional<engine::Rgba> parseColour(const std::string& text);

struct RecipeEntry {
    const rapidjson::Value* json = nullptr;  // the entry's object inside the loaded document
    std::string name;
    int width = 0, height = 0;
    std::string kind;
};

class Recipe {
public:
    // Nothing (with the reason) when the file cannot be read or is not a recipe.
    static std::unique_ptr<Recipe> load(const std::string& path, std::string& error);
    const std::vector<RecipeEntry>& entries() const { return entries_; }

private:
    rapidjson::Document document_;
    std::vector<RecipeEntry> entries_;
};

// Small typed readers with defaults, for the generators.
std::string stringField(const rapidjson::Value& v, const char* key, const std::string& fallback = "");
float numberField(const rapidjson::Value& v, const char* key, float fallback);
bool boolField(const rapidjson::Value& v, const char* key, bool fallback);
engine::Rgba colourField(const rapidjson::Value& v, const char* key, engine::Rgba fallback);
bool hasField(const rapidjson::Value& v, const char* key);

}  // namespace artgen
