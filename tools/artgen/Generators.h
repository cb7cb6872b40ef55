#pragma once
// The kinds of image an art recipe can ask for. Each writes one or more files into a folder.
//   "layers"      one image of the entry's layers (see Recipe.h)
//   "tileFace"    one face per tile value, the name holding "%x" for the value in lower-case hex;
//                 "palette" 1..3 picks the ink colours, "rotate" 0/90/180/270 turns the result
//   "faceAtlas"   a grid of simple head pictures: "cell" [w, h], "columns", "rows"
//   "digitStrip"  glyphs side by side in cells: "cell" [w, h], "glyphs" (UTF-8), "textColor", "fontSize"
//   "dice"        six die faces, the name holding "%d" for 1..6
//   "tileBack"    three backs, one per colour style, the name holding "%d" for 1..3; "front" [x, y, w, h]
//                 is the ivory face side of a face-up tile (none for a face-down one)
//   "spinner"     "frames" images of a ring of dots with a moving highlight, the name holding "%d" (1-based)
#include <string>
#include <vector>

#include "tools/artgen/Recipe.h"

namespace artgen {

// Writes the entry's files into `folder`; appends the names written. False with a reason on a bad
// entry or a failed write.
bool generate(const RecipeEntry& entry, const std::string& folder, std::vector<std::string>& written,
              std::string& error);

}  // namespace artgen
