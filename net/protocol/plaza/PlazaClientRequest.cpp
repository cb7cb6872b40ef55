/*
 * Opens a connection to the login server and sends one of two logon records over it. Opening ties
 * three objects together: the connection delivers replies to the shared PlazaClientResponse, and
 * that handler is given this request so that it can close it when a reply ends the attempt. A
 * non-null connection_ marks the attempt as open; once it is null, both send methods return
 * without doing anything.
 */
#include "net/protocol/plaza/PlazaClientRequest.h"

#include "app/GameCfg.h"
#include "net/SocketDataWrapper.h"
#include "net/protocol/StoredAccount.h"
#include "net/protocol/plaza/PlazaClientResponse.h"
#include "net/protocol/records/Commands.h"
#include "net/protocol/records/OutgoingRecords.h"

using namespace protocol::plaza;

PlazaClientRequest* PlazaClientRequest::createWithNoAutoRelease() {
    return createWithNoAutoRelease(GameCfg::GetInstance()->getServer(), GameCfg::GetInstance()->getLoginServerPort());
}

PlazaClientRequest* PlazaClientRequest::createWithNoAutoRelease(const std::string& host, int port) {
    auto* request = new PlazaClientRequest();
    request->open(host, port);
    return request;
}

void PlazaClientRequest::open(const std::string& host, int port) {
    connection_ = net::SocketDataWrapper::createWithNoAutoRelease(host.c_str(), port);
    // Delegate and request are both in place before connect(), so the first reply already finds
    // its handler and its attempt. setRequest also closes a different attempt that the handler
    // still holds.
    PlazaClientResponse* handler = PlazaClientResponse::GetInstance();
    connection_->setClientResponseDelegate(handler);
    handler->setRequest(this);
    connection_->connect();
}

PlazaClientRequest::~PlazaClientRequest() { closeConnection(); }

void PlazaClientRequest::closeConnection() {
    if (connection_ != nullptr) {
        // The connection may be inside its own drain (a reply ends the attempt): it goes once the
        // drain has left it.
        net::SocketDataWrapper* connection = connection_;
        // Cleared before the teardown, so a repeated call, such as the destructor's after an
        // explicit close, finds null and stops.
        connection_ = nullptr;
        connection->setClientResponseDelegate(nullptr);
        connection->disConnectAndRelease();
    }
}

void PlazaClientRequest::sendVisitorRegisterPacker() {
    if (connection_ == nullptr) {
        return;
    }
    const protocol::GuestAccount account = protocol::storedGuestAccount();
    // Name and password must both be present; with either one empty, a new guest is registered by
    // a one-byte payload.
    if (!account.name.empty() && !account.password.empty()) {
        CMD_GP_GuestLogon logon = protocol::makeGuestLogon(account.name, account.password);
        connection_->SendData(MDM_GP_LOGON, SUB_GP_LOGON_GUEST, &logon, sizeof logon);
    } else {
        uint8_t kind = REGISTER_GUEST_BYTE;
        connection_->SendData(MDM_GP_LOGON, SUB_GP_REGISTER_GUEST, &kind, sizeof kind);
    }
}

void PlazaClientRequest::sendUserWeChatLoginPacker() {
    if (connection_ == nullptr) {
        return;
    }
    const protocol::WeChatAccount account = protocol::storedWeChatAccount();
    CMD_GP_WeChatLogon logon = protocol::makeWeChatLogon(account.userID, account.password);
    connection_->SendData(MDM_GP_LOGON, SUB_GP_LOGON_WECHAT, &logon, sizeof logon);
}
