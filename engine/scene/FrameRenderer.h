#pragma once
// What the director calls once per frame to draw the running scene, when a renderer is attached.
// Headless runs attach none and draw nothing.
namespace engine {

class Scene;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void renderFrame(Scene& runningScene) = 0;
};

}  // namespace engine
