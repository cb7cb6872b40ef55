// Arbitrary bytes as a UI script: loading either fails with a message naming the line or gives
// a script, which then runs a few frames against an empty scene without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/tavuan/PointerInput.h"
#include "apps/tavuan/UiScript.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

class FuzzHost : public runner::ScriptHost {
public:
    runner::PointerInput& pointer() override { return pointer_; }
    double frameClockSeconds() const override { return engine::Director::getInstance()->getClock().now(); }
    double realSeconds() const override { return real; }
    const std::string& shotsDir() const override { return shots_; }
    void enterBackground() override {}
    void enterForeground() override {}
    void quit() override { quitting_ = true; }
    bool isQuitting() const override { return quitting_; }
    double real = 0;

private:
    runner::PointerInput pointer_;
    // Shots and dumps go nowhere writable.
    std::string shots_ = "/proc/self/nonexistent";
    bool quitting_ = false;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    std::string error;
    auto script = runner::UiScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!script) {
        if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
        return 0;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(engine::Scene::create());
    FuzzHost host;
    for (int frame = 0; frame < 20 && script->status() == runner::UiScript::Status::Running; ++frame) {
        director->stepFrames(1);
        host.real += 1.0;
        script->tick(host);
    }
    director->reset();
    return 0;
}
