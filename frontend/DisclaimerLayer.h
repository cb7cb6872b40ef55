#pragma once
// The first-run disclaimer: its text is part of the panel picture; the confirm button removes it.
// Swallows every touch while shown.
#include "engine/scene/Layer.h"

class DisclaimerLayer final : public engine::Layer {
public:
    static constexpr const char* kName = "DisclaimerLayer";
    static constexpr int kEnterSound = 13;
    static constexpr float kButtonAboveBottom = 70;

    static DisclaimerLayer* create();
    bool init() override;
    void onEnter() override;

private:
    DisclaimerLayer() = default;
};
