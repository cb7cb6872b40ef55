#pragma once
// The client configuration ("GameCfg.xml", the format the client reads) for a running stack:
// the login server's host and the web addresses on the web service's port.
#include <cstdint>
#include <string>

namespace server::net {

struct ClientConfigValues {
    std::string host = "127.0.0.1";
    uint16_t loginPort = 7601;  // the client's login port is fixed; written for people and tools
    uint16_t webPort = 7610;
};

std::string clientConfigXml(const ClientConfigValues& values);

// Writes the file atomically (engine/system/AtomicFile); false with the reason when it fails.
bool writeClientConfig(const std::string& path, const ClientConfigValues& values, std::string* error);

}  // namespace server::net
