#pragma once
// The look both prompt dialogs share: the tips panel centred on the visible area with the
// "system" title at its top and the message in the middle, and the buttons built in code.
#include <string>

#include "app/ModalDialog.h"

namespace engine::ui {
class Button;
}
namespace engine {
class Label;
}

namespace frontend {

constexpr const char* kPromptSheet = "qela_common.plist";
constexpr const char* kConfirmButtonName = "comformButton";
constexpr const char* kCancelButtonName = "cancelButton";
constexpr const char* kPromptTextName = "promptText";

class PromptBox : public screens::ModalDialog {
public:
    static constexpr float kButtonRowBelowCentre = 192.0f;
    static constexpr float kQuestionButtonOffset = 150.0f;

    const std::string& getMessage() const;

protected:
    // The panel, its title and the message label.
    bool initWithMessage(const std::string& message);
    // A button of the panel at (x, h/2 - 192) relative to the visible centre's x; `action` on release.
    engine::ui::Button* addButton(const std::string& picture, const std::string& name, float offsetX,
                                  std::function<void()> action, int sound);

private:
    engine::Label* text_ = nullptr;
};

}  // namespace frontend
