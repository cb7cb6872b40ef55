#pragma once
// The command line of `tavuan-server`, parsed into the settings of one server stack.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/net/KeepAlive.h"
#include "server/net/LoginServer.h"
#include "server/net/TableSettings.h"
#include "server/net/TcpLimits.h"
#include "server/web/WebSettings.h"

namespace server::net {

struct StackOptions {
    std::filesystem::path dataDir;
    std::string host = "127.0.0.1";
    uint16_t loginPort = 7601;  // the port the client's login connection uses
    uint16_t firstGamePort = 0;  // 0: free ports; otherwise consecutive ports from here
    uint16_t webPort = 7610;     // the web service (SOAP, payment, head pictures, voice clips)
    int gameServers = 1;
    uint64_t seed = 0;  // 0: a random seed
    std::string clientConfigFile;
    std::string wallFile;
    int64_t initialRoomCards = 10;
    FeatureSwitches features;
    TableSettings table;
    KeepAliveSettings keepAlive;
    // Caps of the login and game ports; the web service's are in `web`.
    TcpLimits tcp;
    int guestRegistrationsPerPeerPerMinute = 10;
    // The web service; its data folder is `dataDir`.
    web::WebSettings web;
};

extern const char* const kStackUsage;

// Fills options from the arguments (without the program name); the reason when they are wrong.
std::optional<std::string> parseStackOptions(const std::vector<std::string>& args, StackOptions& options);

}  // namespace server::net
