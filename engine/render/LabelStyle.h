#pragma once
// How a Label's properties become a text style, and the size the label takes from its text.
#include "engine/core/Geometry.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

class Label;

TextStyle textStyleOf(const Label& label);
// The label's box where it has one, otherwise the laid-out text's extent on each open side.
Size measureLabel(const Label& label);

}  // namespace engine
