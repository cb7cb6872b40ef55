#pragma once
// The first scene of the application. The logo scene itself belongs to the front end, which
// registers how to make it; StartLayer is an empty layer.
#include <functional>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

class StartLayer : public engine::Layer {
public:
    using SceneFactory = std::function<engine::Scene*()>;

    static StartLayer* create();

    // Runs the logo scene as the engine's first scene (an empty scene with a StartLayer when no
    // front end registered one, so that the frame loop still has a scene).
    static void runWithLoginScene();
    static void setLoginSceneFactory(SceneFactory factory);
};
