#pragma once
// Packs named images into one atlas and its sheet descriptor. Used by the sprite-sheet packer in
// tools/ at build time; kept here so that tests can check it against the loader.
#include <optional>
#include <string>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/render/SheetDescriptor.h"

namespace engine {

struct PackInput {
    std::string name;
    Bitmap image;
};

struct PackOptions {
    int maxSize = 4096;          // atlas side limit
    int padding = 2;             // transparent pixels between frames
    bool trim = true;            // cut fully transparent borders (offset and sourceSize keep the placement)
    bool allowRotation = false;  // store tall frames turned a quarter clockwise
};

struct PackedSheet {
    SheetDescriptor descriptor;
    Bitmap atlas;
};

// Nothing, with a reason, when the images do not fit into maxSize x maxSize or a name repeats.
std::optional<PackedSheet> packSheet(std::vector<PackInput> inputs, const std::string& textureName,
                                     const PackOptions& options, std::string& error);

}  // namespace engine
