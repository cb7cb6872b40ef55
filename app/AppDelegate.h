#pragma once
// The application's start-up and lifecycle handlers, called by the engine (the desktop runner or
// the device host): launch, background, foreground, and teardown when the object goes away.
#include <string>
#include <vector>

#include "app/DispatchMsgNode.h"
#include "engine/core/Ref.h"

// What the client asks of the graphics context before launch.
struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class AppDelegate {
public:
    static constexpr const char* kViewName = "TavuanMahjong";
    static constexpr float kDesignWidth = 1280.0f;
    static constexpr float kDesignHeight = 720.0f;

    AppDelegate() = default;
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    GLContextAttrs initGLContextAttrs() const { return GLContextAttrs(); }
    bool applicationDidFinishLaunching();
    void applicationDidEnterBackground();
    void applicationWillEnterForeground();

    // The resource search paths, in lookup order.
    static const std::vector<std::string>& searchPaths();

    DispatchMsgNode* getDispatchMsgNode() const { return dispatchNode_.get(); }

private:
    engine::RefPtr<DispatchMsgNode> dispatchNode_;
};
