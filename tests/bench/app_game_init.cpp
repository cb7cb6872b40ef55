// The one-time initialisation with every table and the configuration read from the packaged
// resources of this build. Logs are silenced: a bench machine has no web service connected.
#include <benchmark/benchmark.h>

#include "app/AppData.h"
#include "app/GameInit.h"
#include "engine/core/Log.h"
#include "engine/media/audio/SimpleAudioEngine.h"
#include "engine/system/FileUtils.h"
#include "engine/system/UserDefault.h"
#include "tests/support/TestSupport.h"

namespace {

void BM_GameInitFromPackagedResources(benchmark::State& state) {
    testsupport::TempDir data;
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::packagedResourceDir().string());
    engine::FileUtils::getInstance()->setWritablePath(data.str());
    engine::UserDefault::getInstance()->setDirectory(data.str());
    engine::SimpleAudioEngine::setBackend(nullptr);
    AppData::GetInstance()->setAppVersion("bench");
    auto previous = engine::setLogSink([](engine::LogLevel, const std::string&) {});
    for (auto _ : state) {
        benchmark::DoNotOptimize(GameInit::GetInstance()->init());
    }
    engine::setLogSink(std::move(previous));
    engine::UserDefault::getInstance()->setDirectory("");
    engine::FileUtils::getInstance()->reset();
}
BENCHMARK(BM_GameInitFromPackagedResources)->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
