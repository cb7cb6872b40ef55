#pragma once
// The tips panels are drawn once, small, and nine-sliced to the size each dialog needs: the
// corners and borders keep their shape and the middle stretches.
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Scale9Sprite;
}

namespace frontend {

// A panel picture (a sprite frame) at `size`.
engine::Scale9Sprite* createPanelPicture(const std::string& frame, const engine::Size& size);

}  // namespace frontend
