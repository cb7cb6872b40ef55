// Reads arbitrary bytes as the client configuration; every getter must answer afterwards and the
// login-server port is always a port.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/GameCfg.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    GameCfg cfg;
    cfg.readCfgFromData("fuzz.xml", reinterpret_cast<const char*>(data), size);
    volatile size_t sink = cfg.getServer().size() + cfg.getServerBackUp().size() + cfg.getUrl().size() +
                           cfg.getPayUrl().size() + cfg.getDefaultNamespace().size() + cfg.getBuildTime().size() +
                           cfg.getWechatHeadUrl().size() + cfg.getWechatShareUrl().size() +
                           static_cast<size_t>(cfg.getShowBuild());
    (void)sink;
    const int port = cfg.getLoginServerPort();
    if (port <= 0 || port > 65535) __builtin_trap();
    return 0;
}
