// Arbitrary bytes as a UI script: loading either fails with a message naming the line or gives
// a script, which then runs a few frames against an empty scene without crashing.
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/tavuan/TableCommands.h"
#include "apps/tavuan/UiScript.h"
#include "engine/core/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "apps/tavuan/SceneDump.h"
#include "tests/runner/ScriptTestHost.h"

namespace {

// `dump FILE` would write wherever the input says: here it dumps into memory only.
class DumpToMemory : public runner::ScriptCommand {
public:
    runner::StepResult step(runner::ScriptHost&, std::string&) override {
        if (engine::Node* scene = engine::Director::getInstance()->getRunningScene()) runner::dumpSceneJson(*scene);
        return runner::StepResult::Done;
    }
};

bool setUp() {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    runner::addTableScriptCommands();
    runner::addScriptCommand({"dump", "FILE", "", [](const runner::ScriptArguments& args, std::string& error)
                                                      -> std::unique_ptr<runner::ScriptCommand> {
                                  if (args.words.size() == 1) return std::make_unique<DumpToMemory>();
                                  error = "expects FILE";
                                  return nullptr;
                              }});
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = setUp();
    (void)ready;
    std::string error;
    auto script = runner::UiScript::parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz", error);
    if (!script) {
        if (error.rfind("fuzz:", 0) != 0) __builtin_trap();
        return 0;
    }
    engine::Director* director = engine::Director::getInstance();
    director->reset();
    director->runWithScene(engine::Scene::create());
    runnertest::ScriptTestHost host;
    host.shots = "/proc/self/nonexistent";  // shots go nowhere writable
    for (int frame = 0; frame < 20 && script->status() == runner::UiScript::Status::Running; ++frame) {
        director->stepFrames(1);
        host.real += 1.0;
        script->tick(host);
    }
    director->reset();
    return 0;
}
