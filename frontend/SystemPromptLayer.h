#pragma once
// The message box: a text and one confirm button, shown over the running scene with tag 999 at
// z-order 100. The close action decides what confirming does: a built-in action ("endApplication",
// "LQDB", "DKCZ", "gamePopScene", "CLOSE_GAME_ROOM", "WECHAT_EVENT_SERVER_FAIL"), or the name of a
// custom event posted on close. At most one message box is on a scene; a second one is dropped.
#include <string>

#include "frontend/PromptBox.h"

class SystemPromptLayer : public frontend::PromptBox {
public:
    static constexpr int kTag = 999;
    static constexpr int kZOrder = 100;

    // Shows the box on the running scene unless the message is empty or a box is already there;
    // also removes a loading overlay. The box that was shown, or null.
    static SystemPromptLayer* createToScene(const std::string& message, const std::string& closeAction = "",
                                            bool animate = true);
    static void removeFromScene();

    const std::string& getCloseAction() const { return closeAction_; }
    void menuCloseCallback();
    void closeView();

private:
    SystemPromptLayer() = default;
    using frontend::PromptBox::init;  // kept beside the overload below, not hidden by it
    bool init(const std::string& message, const std::string& closeAction);
    // Pops a loading scene on top; otherwise closes with the animation.
    void leave();

    std::string closeAction_;
    bool confirmed_ = false;
};
