#pragma once
// The front-end tests' world: a fresh engine on the manual clock with the build's packaged
// resources and search paths, settings and the protected store in a temporary folder, the
// recording audio backend, the front end installed and the session controller initialised as
// the logo scene does. Screens are driven through real touches on the named widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SessionHooks.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "tests/platform/RecordingWebService.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestSupport.h"

namespace engine {
class Node;
class Scene;
}
class GameServerInfo;

namespace frontendtest {

// Whether the session state issued a web-service request of that AppData operation.
bool asked(const platformtest::RecordingWebService& web, const std::string& operation);

class FrontendTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A running scene with `layer` on it (after one frame).
    engine::Scene* runScene(engine::Node* layer);
    // Advances the frame clock.
    void step(double seconds);

    // The frontmost visible node of the running scene with that name, or null.
    engine::Node* find(const std::string& name) const;
    // A touch began and ended at the node's on-screen centre; false when no such node is shown.
    bool tap(const std::string& name);
    // The text a label or text widget of that name shows ("" when none).
    std::string textOf(const std::string& name) const;
    // The texts of the prompts shown so far ("prompt: TEXT" log lines).
    std::vector<std::string> prompts() const;

    // A game server of the private-room kind in the session's server list.
    GameServerInfo* addRoomServer(uint16_t serverID, uint32_t onlineCount, uint16_t kind = 130,
                                  uint16_t port = 1);

    testsupport::TempDir data_;
    testsupport::LogCapture log_{engine::LogLevel::Info};
    engine::NullAudioBackend* audio_ = nullptr;
    platformtest::RecordingWebService web_;
};

}  // namespace frontendtest
