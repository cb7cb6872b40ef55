#pragma once
// Draws the scene graph with the software rasteriser into an off-screen frame at the design
// resolution (or a multiple of it), and optionally shows each frame in a desktop window. The
// director calls renderFrame once per frame while a renderer is attached; headless runs attach
// none and skip drawing entirely.
#include <string>

#include "engine/core/Geometry.h"
#include "engine/media/Bitmap.h"
#include "engine/scene/FrameRenderer.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Node;

class Renderer : public FrameRenderer {
public:
    // An off-screen frame of width x height pixels showing the design area designSize.
    Renderer(int width = 1280, int height = 720, const Size& designSize = Size(1280, 720));
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    void renderFrame(Scene& runningScene) override;
    // Clears the frame and draws `root` and everything below it.
    void render(Node& root);

    const Bitmap& frame() const { return frame_; }
    // PNG or JPEG by the file name's extension.
    bool saveFrame(const std::string& path) const;
    void setClearColor(const Color4B& colour) { clearColour_ = colour; }
    const Size& designSize() const { return designSize_; }
    // Rasteriser calls made by the last render, and renders so far.
    unsigned lastDrawCalls() const { return lastDrawCalls_; }
    unsigned long long renderCount() const { return renders_; }

    // A desktop window that shows every rendered frame; false (logged) when no video device is
    // available. Without a display, SDL's dummy driver lets this succeed and show nothing.
    bool openWindow(const std::string& title, int windowWidth = 0, int windowHeight = 0);
    void closeWindow();
    SDL_Window* window() const { return window_; }

private:
    void present();

    Bitmap frame_;
    Size designSize_;
    Color4B clearColour_{0, 0, 0, 255};
    unsigned lastDrawCalls_ = 0;
    unsigned long long renders_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* windowRenderer_ = nullptr;
    SDL_Texture* windowTexture_ = nullptr;
};

}  // namespace engine
