#pragma once
// The protocol handler of the login-server connection: fills the local user record and the
// server list from the replies and reports the outcome on the custom-event bus. A record shorter
// than its minimum, or a list that is not whole entries, is ignored.
#include <cstdint>

#include "engine/core/Ref.h"
#include "net/ClientReponseDelegate.h"

class PlazaClientRequest;

// The entry screen, told to show its logon choices again after a refusal with code 100 (its
// announcement has a receiver of its own in services/).
class LogonChoicesReceiver {
public:
    virtual ~LogonChoicesReceiver() = default;
    virtual void ReDisplayLoginType() = 0;
};

class PlazaClientResponse : public net::ClientReponseDelegate {
public:
    static PlazaClientResponse* GetInstance();

    bool OnEventTCPSocketReadWithCommand(net::_CMD_Command command, void* data, uint16_t size) override;

    // The attempt in progress; the handler keeps it until a reply ends it.
    void setRequest(PlazaClientRequest* request);
    PlazaClientRequest* getRequest() const { return request_.get(); }

    void setEntryScreen(LogonChoicesReceiver* screen) { entryScreen_ = screen; }
    void clearEntryScreen(const LogonChoicesReceiver* screen) {
        if (entryScreen_ == screen) entryScreen_ = nullptr;
    }

    bool OnSocketMainLogonWithCommand(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainServerListWithCommand(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainSystemWithCommand(net::_CMD_Command command, void* data, uint16_t size);
    bool OnSocketMainUserWithCommand(net::_CMD_Command command, void* data, uint16_t size);

private:
    PlazaClientResponse();
    ~PlazaClientResponse() override;

    void onLogonSuccess(const void* data, uint16_t size);
    void onWeChatLogonSuccess(const void* data, uint16_t size);
    void onLogonFailure(const void* data, uint16_t size);
    void onServerList(const void* data, uint16_t size);
    void onKindList(const void* data, uint16_t size);
    // Ends the attempt: its connection closes and the handler lets go of it.
    void releaseRequest();

    engine::RefPtr<PlazaClientRequest> request_;
    LogonChoicesReceiver* entryScreen_ = nullptr;
};
