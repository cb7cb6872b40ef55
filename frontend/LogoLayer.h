#pragma once
// The splash screen, the first scene: one full-screen picture. On its first frame the session
// controller runs its one-time initialisation, then the entry scene fades in over one second.
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class LogoLayer final : public engine::Layer {
public:
    static constexpr float kEntryFade = 1.0f;

    static engine::Scene* createScene();
    bool init() override;

private:
    LogoLayer() = default;
    ~LogoLayer() override;
    void onFirstFrame();
};
