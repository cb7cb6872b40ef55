#pragma once
// Reads the pictures of the packaged tree the way a sprite shows them: every frame of a sheet
// restored to its original size (trimmed borders put back as transparent pixels).
#include <map>
#include <optional>
#include <string>

#include "engine/media/Bitmap.h"

namespace resourcetest {

// Frames by name of the sheet "<res>/<sheet>.json"; nothing when the descriptor or its atlas
// does not load.
std::optional<std::map<std::string, engine::Bitmap>> loadSheetFrames(const std::string& sheet);

// Copies `picture` over `target` with its top-left corner at (x, y), blending by alpha.
void drawOver(engine::Bitmap& target, const engine::Bitmap& picture, int x, int y);

}  // namespace resourcetest
