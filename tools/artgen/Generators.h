#pragma once
// The kinds of image an art recipe can ask for ("layers", "tileFace", "tileBack", "faceAtlas",
// "digitStrip", "dice", "spinner"; fields in resources/art/README.md). Each writes one or more files
// into a folder.
#include <string>
#include <vector>

#include "tools/artgen/Recipe.h"

namespace artgen {

// Writes the entry's files into `folder`; appends the names written. False with a reason on a bad
// entry or a failed write.
bool generate(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
              std::string& error);

}  // namespace artgen
