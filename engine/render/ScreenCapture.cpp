/*
 * Draws a node tree into a temporary Renderer and writes the frame to a file. captureScreen
 * resolves the path, takes the running scene through captureNode and only then queues the
 * callback, so the file has been written or has failed before the callback runs.
 */
#include "engine/render/ScreenCapture.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/system/FileUtils.h"

namespace engine::utils {

Size designResolution() {
    GLView* view = Director::getInstance()->getOpenGLView();
    Size size = view ? view->getDesignResolutionSize() : Size::ZERO;
    if (size.width <= 0 || size.height <= 0) size = Size(1280, 720);
    return size;
}

bool captureNode(Node& node, const std::string& fullPath, const Size& designSize) {
    // Rounds to the nearest pixel, so a side below 0.5 becomes 0 and is refused.
    int w = static_cast<int>(std::lround(designSize.width)), h = static_cast<int>(std::lround(designSize.height));
    if (w <= 0 || h <= 0) return false;
    Renderer renderer(w, h, designSize);
    renderer.render(node);
    return renderer.saveFrame(fullPath);
}

void captureScreen(const std::function<void(bool, const std::string&)>& afterCaptured, const std::string& filename) {
    std::string path = filename;
    if (path.empty() || path[0] != '/') path = FileUtils::getInstance()->getWritablePath() + filename;
    Scene* scene = Director::getInstance()->getRunningScene();
    bool ok = scene && captureNode(*scene, path, designResolution());
    if (!ok) ENGINE_LOG_WARN("screen capture to %s failed", path.c_str());
    if (!afterCaptured) return;
    // The lambda holds its own copies, because the arguments and locals may be gone when it runs.
    Director::getInstance()->getScheduler()->performFunctionInCocosThread([afterCaptured, ok, path] { afterCaptured(ok, path); });
}

}  // namespace engine::utils
