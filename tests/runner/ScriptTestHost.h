#pragma once
// A script host for in-process script tests (and the script fuzzer): the engine's director on its manual clock drives
// the frames, a settable real clock drives the time-outs, and the lifecycle calls are recorded.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/ScriptCommand.h"
#include "apps/tavuan/UiScript.h"
#include "engine/scene/Director.h"

namespace runnertest {

class ScriptTestHost : public runner::ScriptHost {
public:
    runner::PointerInput& pointer() override { return pointer_; }
    double frameClockSeconds() const override { return engine::Director::getInstance()->getClock().now(); }
    double realSeconds() const override { return real; }
    const std::string& shotsDir() const override { return shots; }
    void enterBackground() override { calls.push_back("background"); }
    void enterForeground() override { calls.push_back("foreground"); }
    void quit() override {
        calls.push_back("quit");
        quitting = true;
    }
    bool isQuitting() const override { return quitting; }

    double real = 0;
    std::string shots = ".";
    bool quitting = false;
    std::vector<std::string> calls;

private:
    runner::PointerInput pointer_;
};

// Loads a script, failing the test when it does not load.
inline std::unique_ptr<runner::UiScript> loadScript(const std::string& text) {
    std::string error;
    auto script = runner::UiScript::parse(text, "test.ui", error);
    EXPECT_TRUE(script) << error;
    return script;
}

// Frames (each followed by one script tick) until the script ends or `frames` have run.
inline runner::UiScript::Status runFrames(runner::UiScript& script, ScriptTestHost& host, int frames,
                                          double realSecondsPerFrame = 0.0) {
    for (int i = 0; i < frames && script.status() == runner::UiScript::Status::Running; ++i) {
        engine::Director::getInstance()->stepFrames(1);
        host.real += realSecondsPerFrame;
        script.tick(host);
    }
    return script.status();
}

}  // namespace runnertest
