#pragma once
// Shared fixtures of the application-frame tests: a fresh engine (director, files, settings in a
// temporary folder, the recording audio backend) and recording stand-ins for the layers above.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/SessionHooks.h"
#include "engine/media/audio/NullAudioBackend.h"
#include "engine/scene/Layer.h"
#include "tests/support/TestSupport.h"

namespace apptest {

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Packaged resources of this build (tables, configuration) as the engine's resource root.
    void usePackagedResources();
    // Runs a scene holding a lobby layer named "kLobbyLayerName" (or `name`).
    class RecordingLobby* showLobby(std::vector<std::string>* calls, const std::string& name = "kLobbyLayerName");

    engine::NullAudioBackend* audio_ = nullptr;
    testsupport::TempDir data_;
};

class RecordingLobby : public engine::Layer, public LobbyHooks {
public:
    explicit RecordingLobby(std::vector<std::string>* calls) : calls_(calls) {}
    void refreshUserInfo() override { calls_->push_back("lobby.refreshUserInfo"); }
    void OnGetURLScheme() override { calls_->push_back("lobby.OnGetURLScheme"); }
    void onRoomCardsBought(int32_t cards) override { calls_->push_back("lobby.onRoomCardsBought " + std::to_string(cards)); }

private:
    std::vector<std::string>* calls_;
};

class RecordingGameControl : public GameControlHooks {
public:
    explicit RecordingGameControl(std::vector<std::string>* calls) : calls_(calls) {}
    void onEnterBackground() override { calls_->push_back("control.onEnterBackground"); }
    void onEnterForeground() override { calls_->push_back("control.onEnterForeground"); }
    void setGameDeskResType(int type) override { calls_->push_back("control.setGameDeskResType " + std::to_string(type)); }
    void setResType(int type) override { calls_->push_back("control.setResType " + std::to_string(type)); }
    int getReadyForMWSDK() override { return ready; }
    void setReadyForMWSDK(int value) override {
        ready = value;
        calls_->push_back("control.setReadyForMWSDK " + std::to_string(value));
    }
    void OnGetUrlScheme() override { calls_->push_back("control.OnGetUrlScheme"); }

    int ready = 1;

private:
    std::vector<std::string>* calls_;
};

class RecordingWebService : public WebServiceRequests {
public:
    explicit RecordingWebService(std::vector<std::string>* calls) : calls_(calls) {}
    void createCallBacks() override { calls_->push_back("web.createCallBacks"); }
    bool request(const WebServiceCall& call) override {
        calls_->push_back("web." + call.operation);
        requests.push_back(call);
        return true;
    }

    std::vector<WebServiceCall> requests;

private:
    std::vector<std::string>* calls_;
};

}  // namespace apptest
