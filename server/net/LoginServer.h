#pragma once
// The login server: guest registration and logon, WeChat logon against the account store, the
// feature switches, the kind and server lists, and the room a user still sits in.
#include <string>

#include "server/limits/RateLimiter.h"
#include "server/limits/RefusalLog.h"
#include "server/net/Peer.h"
#include "server/store/Store.h"

namespace server::net {

class ServerDirectory;

// Which of the client's optional screens the login server switches on.
struct FeatureSwitches {
    bool recharge = true;      // 1/106 room-card purchase screens
    bool redPackets = false;   // 1/115
    bool dingTalkAlipay = true;  // 1/116 share buttons
    bool voiceKit = true;      // 1/117
};

class LoginServer : public CommandHandler {
public:
    // At most `guestsPerPeerPerMinute` guest accounts are registered for one peer address a minute.
    LoginServer(store::Store& store, const ServerDirectory& directory, FeatureSwitches features,
                int guestsPerPeerPerMinute = 10);

    void onOpen(Peer&) override {}
    void onCommand(Peer& peer, const ::net::ServerCommand& command) override;
    void onClosed(Peer&) override {}

private:
    void registerGuest(Peer& peer);
    void guestLogon(Peer& peer, const ::net::ServerCommand& command);
    void weChatLogon(Peer& peer, const ::net::ServerCommand& command);
    void refuseGuest(Peer& peer, const std::string& text);
    // Switches, lists, the room still taken and the end of the sequence.
    void finishLogon(Peer& peer, uint32_t userId);

    store::Store& store_;
    const ServerDirectory& directory_;
    FeatureSwitches features_;
    limits::RateLimiter guestRegistrations_;
    limits::RefusalLog refusals_;
};

}  // namespace server::net
