/*
 * Renders a node tree into a frame bitmap in memory and, when a window is open, copies that bitmap
 * to the screen through an SDL streaming texture. Rendering never depends on the window: without
 * one, presenting returns at once and the frame can still be read or saved. The window objects are
 * created together and torn down together.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/media/ImageCodec.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Scene.h"

namespace engine {

// Width and height fall back separately, so 0 by 600 becomes 1280 by 600.
Renderer::Renderer(int width, int height, const Size& designSize)
    : frame_(width > 0 ? width : 1280, height > 0 ? height : 720), designSize_(designSize) {}

Renderer::~Renderer() { closeWindow(); }

void Renderer::renderFrame(Scene& runningScene) {
    render(runningScene);
    present();
}

void Renderer::render(Node& root) {
    RenderContext context(frame_, designSize_.width, designSize_.height);
    context.canvas().clearLater(premultiply(Rgba{clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a}));
    root.visit(context, AffineTransform::IDENTITY);
    // Has to follow the visit, as it completes the clear requested before it.
    context.canvas().finishClear();
    // The context lives for one render only, so its count is copied out here.
    lastDrawCalls_ = context.drawCalls();
    ++renders_;
}

bool Renderer::saveFrame(const std::string& path) const { return saveImage(frame_, path); }

bool Renderer::openWindow(const std::string& title, int windowWidth, int windowHeight) {
    // An open window is kept as it is; the new title and size are ignored.
    if (window_) return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ENGINE_LOG_ERROR("no video device: %s", SDL_GetError());
        return false;
    }
    int w = windowWidth > 0 ? windowWidth : frame_.width();
    int h = windowHeight > 0 ? windowHeight : frame_.height();
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, SDL_WINDOW_RESIZABLE);
    if (!window_) {
        ENGINE_LOG_ERROR("cannot open a window: %s", SDL_GetError());
        return false;
    }
    windowRenderer_ = SDL_CreateRenderer(window_, -1, 0);
    if (windowRenderer_) {
        // Lets SDL scale the frame to a resized window while keeping its proportions, with bars
        // where the shapes differ.
        SDL_RenderSetLogicalSize(windowRenderer_, frame_.width(), frame_.height());
        windowTexture_ = SDL_CreateTexture(windowRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           frame_.width(), frame_.height());
    }
    if (!windowRenderer_ || !windowTexture_) {
        ENGINE_LOG_ERROR("cannot draw into the window: %s", SDL_GetError());
        // Also cleans up a half-built set, such as a renderer without its texture.
        closeWindow();
        return false;
    }
    return true;
}

void Renderer::closeWindow() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The nulls afterwards make a second call, as from the destructor, do nothing.
    if (windowTexture_) SDL_DestroyTexture(windowTexture_);
    if (windowRenderer_) SDL_DestroyRenderer(windowRenderer_);
    if (window_) SDL_DestroyWindow(window_);
    windowTexture_ = nullptr;
    windowRenderer_ = nullptr;
    window_ = nullptr;
}

void Renderer::present() {
    if (!windowTexture_) return;
    // The frame is opaque (cleared to an opaque colour), so premultiplied equals straight here.
    SDL_UpdateTexture(windowTexture_, nullptr, frame_.data(), frame_.width() * 4);
    SDL_RenderClear(windowRenderer_);
    SDL_RenderCopy(windowRenderer_, windowTexture_, nullptr, nullptr);
    SDL_RenderPresent(windowRenderer_);
}

}  // namespace engine
