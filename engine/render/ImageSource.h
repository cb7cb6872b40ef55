#pragma once
// A picture named the way the client names it: an image file, or a sprite frame of a loaded
// sheet. Resolved at drawing time, so a sheet loaded later still shows; unknown names draw
// nothing (the caches log them once).
#include <optional>
#include <string>

#include "engine/core/Geometry.h"
#include "engine/render/ImageDrawing.h"

namespace engine {

enum class TextureResType { LOCAL, PLIST };  // a file, or a sprite-frame name

struct ImageSource {
    std::string name;
    TextureResType type = TextureResType::LOCAL;

    ImageSource() = default;
    ImageSource(std::string imageName, TextureResType resType) : name(std::move(imageName)), type(resType) {}

    bool empty() const { return name.empty(); }
    FrameImage resolve() const;
    // The picture's original size; nothing when it is unknown.
    std::optional<Size> size() const;
    bool operator==(const ImageSource& o) const { return name == o.name && type == o.type; }
};

}  // namespace engine
