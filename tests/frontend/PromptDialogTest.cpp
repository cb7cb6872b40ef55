// The message box and the question box: shown once per scene, logged, closed by their actions.
#include <gtest/gtest.h>

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListenerCustom.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "frontend/LoadingAnimationLayer.h"
#include "frontend/SceneLoader.h"
#include "frontend/SystemPromptLayer.h"
#include "frontend/SystemSelectPromptLayer.h"
#include "frontend/TAVU_JoinGameLayer.h"
#include "net/protocol/StoredAccount.h"
#include "tests/frontend/FrontendFixture.h"

namespace frontendtest {
namespace {

using PromptDialog = FrontendTest;

TEST_F(PromptDialog, DimsWhatIsBelowOnceOpened) {
    runScene(TAVU_JoinGameLayer::create());
    step(1.0);
    auto* dialog = dynamic_cast<TAVU_JoinGameLayer*>(find(TAVU_JoinGameLayer::kName));
    ASSERT_NE(dialog, nullptr);
    engine::Node* dimming = dialog->getChildren().front();
    EXPECT_EQ(dimming->getOpacity(), 255);
}

}  // namespace
}  // namespace frontendtest
