#pragma once
// An art recipe: the images one generator run writes, read from a JSON file.
//
//   { "images": [ entry, ... ] }
//
// entry: "name" (output file; ".png" or ".jpg"), "size" [w, h], optional "kind" (see Generators.h;
// default "layers"), the kind's own fields, and "layers": [layer, ...] drawn in order over it.
// layer: "shape" ("rect", "round", "circle", "ring", "arrow", "text"), "box" [x, y, w, h]
// (default the whole image), "radius", "fill" / "fill2" (vertical gradient), "border",
// "borderWidth", "direction" (arrows), "text", "textColor", "fontSize", "grain".
// Colours are "#rrggbb" or "#rrggbbaa".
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
engine::Rgba colourField(const rapidjson::Value& v, const char* key, engine::Rgba fallback);
bool hasField(const rapidjson::Value& v, const char* key);

}  // namespace artgen
