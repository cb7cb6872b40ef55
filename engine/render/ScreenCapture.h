#pragma once
// Screenshots for sharing and tests. The running scene is rendered off-screen at the design
// resolution, so capture works headless and whether or not a renderer is attached.
#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {

class Node;

namespace utils {

// Writes the running scene to `filename` (PNG or JPEG by its extension; a relative name goes to
// the writable directory). The callback gets (succeeded, full path) on the next frame, like the
// device's capture, which finishes after the frame is drawn.
void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename);

// The same for any node, right away; false when there is nothing to draw or the file cannot be
// written.
bool captureNode(Node& node, const std::string& fullPath, const Size& designSize);

// The design resolution of the director's view (1280 x 720 when none is set).
Size designResolution();

}  // namespace utils
}  // namespace engine
