#pragma once
// One logon attempt at the login server: opens the connection at once and sends one logon
// request; the shared PlazaClientResponse handles the replies and ends the attempt.
#include <string>

#include "engine/core/Ref.h"

namespace net {
class SocketDataWrapper;
}

class PlazaClientRequest final : public engine::Ref {
public:
    // The login server of the configuration file, at its port (7601 unless the file names another).
    static PlazaClientRequest* createWithNoAutoRelease();
    static PlazaClientRequest* createWithNoAutoRelease(const std::string& host, int port);

    // The stored guest account's logon (1/1), or a guest registration (1/5) when none is stored.
    void sendVisitorRegisterPacker();
    // The stored WeChat account's logon (1/6).
    void sendUserWeChatLoginPacker();

    // Closes the connection; nothing more is sent or received for this attempt.
    void closeConnection();
    bool isOpen() const { return connection_ != nullptr; }

private:
    PlazaClientRequest() = default;
    ~PlazaClientRequest() override;
    void open(const std::string& host, int port);

    net::SocketDataWrapper* connection_ = nullptr;
};
