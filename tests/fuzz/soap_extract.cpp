// Reads arbitrary bytes as a SOAP response of the web service. The extraction never fails loudly,
// and the result text, being a part of the input with its entities resolved, is never longer.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "services/MallNetResultParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::setLogSink([](engine::LogLevel, const std::string&) {}), true);
    (void)quiet;
    const std::string response(reinterpret_cast<const char*>(data), size);
    if (MallNetResultParser::parse(response).size() > response.size()) __builtin_trap();
    return 0;
}
