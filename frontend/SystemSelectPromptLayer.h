#pragma once
// The question box: a text with confirm and cancel buttons, shown over the running scene with tag
// 998 at z-order 100. Each button posts its action name (when not empty) as a custom event and
// closes the box. At most one question box is on a scene; a second one is dropped.
#include <string>

#include "frontend/PromptBox.h"

class SystemSelectPromptLayer : public frontend::PromptBox {
public:
    static constexpr int kTag = 998;
    static constexpr int kZOrder = 100;

    static SystemSelectPromptLayer* createToScene(const std::string& question, const std::string& confirmAction,
                                                  const std::string& cancelAction = "");
    static void removeFromScene();

    void menuComfirmCallback();
    void menuCancelCallback();
    void closeView();

private:
    SystemSelectPromptLayer() = default;
    using frontend::PromptBox::init;  // kept beside the overload below, not hidden by it
    bool init(const std::string& question, const std::string& confirmAction, const std::string& cancelAction);
    void closeWith(const std::string& action);

    std::string confirmAction_;
    std::string cancelAction_;
};
