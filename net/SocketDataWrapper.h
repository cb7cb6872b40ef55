#pragma once
// One TCP connection to a login server or a game server. Frames and enciphers every outgoing
// command and queues it for the socket's reading thread; collects what that thread receives,
// cuts it into packets, deciphers and checks each on the main thread and hands every command to
// one protocol handler. Answers the server's keep-alive probe, watches for silence once the
// game-server logon has finished, and posts its connection events on the main thread.
//
// Reference-counted: the owner holds the reference it was created with. A connection is used
// once; a reconnect builds a new one.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "net/AddressResolver.h"
#include "net/BSDSocket.h"
#include "net/BSDSocketDelegate.h"
#include "net/ClientReponseDelegate.h"
#include "net/PacketAssembler.h"
#include "net/PacketCipher.h"
#include "net/PacketFormat.h"

namespace net {

class SocketData;

struct SocketConnectionOptions {
    AddressResolver resolver = systemResolve;
    ConnectionKeySource keySource = makeConnectionKey;
    SocketTimings timings;
};

class SocketDataWrapper : public engine::Ref, public BSDSocketDelegate, private PacketSink {
public:
    static constexpr float kDrainInterval = 0.05f;
    static constexpr float kKeepAliveInterval = 5.0f;
    static constexpr int kIdleLimit = 20;            // idle counter above this on a tick: time-out
    static constexpr size_t kReceiveQueueLimit = 1024;  // chunks waiting before the reader holds off

    // Owned by the caller. A null host reports a drop at once and leaves the connection unusable.
    static SocketDataWrapper* createWithNoAutoRelease(const char* host, int port,
                                                      SocketConnectionOptions options = {});

    void setClientResponseDelegate(ClientReponseDelegate* handler) { handler_ = handler; }
    ClientReponseDelegate* getClientResponseDelegate() const { return handler_; }

    // Connects on the calling (main) thread, then starts the reading thread and the drain.
    // A failure has already been reported (posted) when this returns false.
    bool connect();

    void SendData(uint16_t mainCmd, uint16_t subCmd);
    void SendData(uint16_t mainCmd, uint16_t subCmd, const void* data, uint16_t size);

    // Closing by the owner: timers stopped, the socket closed without a report, queues emptied.
    void disConnection();
    // disConnection, then the owner's reference is dropped; the object goes once nothing on the
    // main thread is still inside it, and the reading thread can no longer reach it.
    void disConnectAndRelease();
    // disConnection only; the owner still holds its reference.
    void SpecialTreatRelease();
    // A test aid: closes the socket as if the connection had broken.
    void testClose();

    // The game-server logon has finished: arms the watchdog (once) and posts the event.
    void socketClientDidConnectionSuccess() override;

    // Called by the socket, on the reading thread (or on the main thread while connecting).
    void socketClientDisconnectWithError() override;
    void SocketConnectError() override;
    SocketData* getSocketSendData() override;
    void socketDidReadData(const uint8_t* data, size_t length) override;
    bool canAcceptData() override;

    // The timers' work, public so that the steps can be named by tests and tools.
    void setupKeepAliveTimer();
    void keepAlive(float dt);
    void removeAlive();
    void RemoteRecvData(float dt);

    bool isConnected() const { return connected_; }
    int idleCounter() const { return idle_; }
    const PacketCipher& cipher() const { return cipher_; }
    size_t sendQueueLength() const;
    size_t recvQueueLength() const;
    const std::string& host() const { return host_; }
    int port() const { return port_; }

private:
    SocketDataWrapper(SocketConnectionOptions options);
    ~SocketDataWrapper() override;

    void initInstance(const char* host, int port);
    void PushSendToQueue(SocketData* chunk);
    SocketData* PopRecvToQueue();
    void RemoteSocketData(SocketData* chunk);
    void onPacket(const uint8_t* packet, size_t size) override;  // didReceivedData
    void emptyQueues();
    // Timers stopped, connected flag cleared, the event posted; once per connection.
    void markBroken(const char* eventName);

    std::shared_ptr<BSDSocket> socket_;
    std::string host_;
    int port_ = 0;

    PacketCipher cipher_;
    PacketAssembler assembler_;
    std::vector<uint8_t> sendBuffer_;
    std::vector<uint8_t> workBuffer_;

    mutable std::mutex sendLock_;
    std::deque<SocketData*> sendQueue_;
    mutable std::mutex recvLock_;
    std::deque<SocketData*> recvQueue_;
    bool dropMarked_ = false;  // under recvLock_: the reading thread found the connection broken

    std::thread::id ownerThread_;  // the main thread: the only one that posts and touches the cipher
    ClientReponseDelegate* handler_ = nullptr;
    std::atomic<bool> connected_{true};
    int idle_ = 0;
    bool keepAliveArmed_ = false;
    bool connectAttempted_ = false;
    bool closedByOwner_ = false;
    bool broken_ = false;
};

}  // namespace net
