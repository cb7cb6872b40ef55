#pragma once
// The look the announcements share: swallows every touch, dims the visible area, the tips panel
// centred with the notice title on it and a close button ("closeButton") that removes the layer. Common sound
// 13 plays when it enters the scene. Subclasses put their content on the panel.
#include <string>

#include "engine/scene/Layer.h"


namespace frontend {

constexpr const char* kCloseButtonName = "closeButton";

class NoticeBox : public engine::Layer {
public:
    static constexpr int kEnterSound = 13;
    static constexpr float kButtonAboveBottom = 65;
    static constexpr float kTitleBelowTop = 15;
    static constexpr float kPanelWidth = 760;
    static constexpr float kPanelHeight = 500;

    void onEnter() override;

protected:
    // The announcement's panel, its "notice" title and a sure button named "closeButton".
    bool initBox();
    engine::Node* getPanel() const { return panel_; }

private:
    engine::Node* panel_ = nullptr;
};

}  // namespace frontend
