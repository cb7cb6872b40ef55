#pragma once
// The base of the modal dialogs: a layer that swallows every touch so nothing below
// can be touched, dims the visible area with "common_blackBG.png", and opens and closes its panel
// with the shared animation (open: the dimming fades in over 0.15 s while the panel grows from 0.7
// past 1.1 to 1.0; close: everything fades out over 0.2 s while the panel shrinks to 0.7 in
// 0.21 s, then the dialog removes itself).
#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Sprite;
}

namespace screens {

constexpr const char* kDimmingPicture = "common_blackBG.png";

class ModalDialog : public engine::Layer {
public:
    static constexpr float kEnterFade = 0.15f;
    static constexpr float kEnterGrow = 0.15f;
    static constexpr float kEnterSettle = 0.1f;
    static constexpr float kEnterStartScale = 0.7f;
    static constexpr float kEnterOvershoot = 1.1f;
    static constexpr float kEaseRate = 3.0f;
    static constexpr float kExitFade = 0.2f;
    static constexpr float kExitShrink = 0.21f;

    bool init() override;

    void enterAnimation();
    // Plays the closing animation once, then removes the dialog and runs `after` (if any).
    void exitAnimation(std::function<void()> after = nullptr);
    bool isClosing() const { return closing_; }

protected:
    // The node that grows and shrinks (its children fade with it).
    void setPanel(engine::Node* panel);
    engine::Node* getPanel() const { return panel_; }
    engine::Sprite* getDimming() const { return dimming_; }

private:
    engine::Sprite* dimming_ = nullptr;
    engine::Node* panel_ = nullptr;
    bool closing_ = false;
};

}  // namespace screens
