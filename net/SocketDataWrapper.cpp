/*
 * Ties one client socket to the packet layer and the main thread. Outgoing commands are enciphered
 * on the caller's thread and queued for the reading thread to send; received bytes are queued by
 * that thread and drained by a scheduled tick, which assembles, deciphers and dispatches them.
 * Each queue has its own lock, while the cipher and the assembler have none and so must stay on
 * the owner's thread. The connection is opened at most once, and ends through a drop, a failed
 * connect, an idle timeout or a close by the owner.
 */
#include "net/SocketDataWrapper.h"

#include <cstring>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Director.h"
#include "net/BSDSocket.h"
#include "net/ConnectionEvents.h"
#include "net/PacketCodec.h"
#include "net/SocketData.h"

namespace net {

namespace {

constexpr const char* kDrainKey = "RemoteRecvData";
constexpr const char* kKeepAliveKey = "keepAlive";
constexpr size_t kHostLength = 255;

engine::Scheduler& scheduler() { return *engine::Director::getInstance()->getScheduler(); }

}  // namespace

SocketDataWrapper* SocketDataWrapper::createWithNoAutoRelease(const char* host, int port,
                                                              SocketConnectionOptions options) {
    auto* wrapper = new SocketDataWrapper(std::move(options));
    wrapper->initInstance(host, port);
    return wrapper;
}

// The constructing thread is remembered as the owner, which later decides whether a drop is
// reported directly or only marked.
SocketDataWrapper::SocketDataWrapper(SocketConnectionOptions options)
    : socket_(std::make_shared<BSDSocket>(std::move(options.resolver), options.timings)),
      cipher_(CipherRole::Client, std::move(options.keySource)),
      sendBuffer_(kSendBufferSize),
      workBuffer_(kSendBufferSize),
      ownerThread_(std::this_thread::get_id()) {}

void SocketDataWrapper::initInstance(const char* host, int port) {
    socket_->setDelegate(this);
    cipher_.resetKeys();
    assembler_.clear();
    port_ = port;
    // A null host breaks the connection at once, and the event is posted before the creating call
    // returns.
    if (host == nullptr) {
        socketClientDisconnectWithError();
        return;
    }
    // Longer host names are cut at 255 characters; an empty one is accepted here and fails in
    // connect.
    host_.assign(host, strnlen(host, kHostLength));
}

SocketDataWrapper::~SocketDataWrapper() {
    removeAlive();
    // Waits for a call of the reading thread in flight; after this it cannot reach us.
    socket_->setDelegate(nullptr);
    socket_->setManualCloseFlag(true);
    socket_->stop();
    socket_->Close();
    // Comes last, when the detached delegate can no longer add chunks.
    emptyQueues();
}

bool SocketDataWrapper::connect() {
    engine::RefPtr<SocketDataWrapper> keep(this);  // a listener of a failure event may release us
    // An already broken connection fails without a second event; an empty host posts the connect
    // error.
    if (broken_ || host_.empty()) {
        if (!broken_) SocketConnectError();
        return false;
    }
    if (connectAttempted_) {
        // The socket serves one connection: a second descriptor would be lost under the first.
        ENGINE_LOG_ERROR("connect: this connection was already opened once; build a new one");
        return false;
    }
    connectAttempted_ = true;
    socket_->setManualCloseFlag(false);
    if (!socket_->doconnect(host_.c_str(), port_)) return false;
    BSDSocket::startReadingThread(socket_);
    // The connection may have ended while it was being opened. The callback holds a plain pointer
    // to this object, so it must not be scheduled after the timers were removed.
    if (!broken_ && !closedByOwner_) {
        scheduler().schedule([this](float dt) { RemoteRecvData(dt); }, this, kDrainInterval, false, kDrainKey);
    }
    return true;
}

void SocketDataWrapper::SendData(uint16_t mainCmd, uint16_t subCmd) { SendData(mainCmd, subCmd, nullptr, 0); }

void SocketDataWrapper::SendData(uint16_t mainCmd, uint16_t subCmd, const void* data, uint16_t size) {
    if (size > kMaxSendPayload) {
        ENGINE_LOG_ERROR("SendData: payload of %u bytes for %u/%u is over %zu; not sent", size, mainCmd, subCmd,
                         kMaxSendPayload);
        return;
    }
    // Enciphering advances the send chain, so chunks must leave in exactly the order they are
    // built here. The longest packet, 8184 bytes, fits a chunk without being cut.
    size_t length = encodePacket(cipher_, mainCmd, subCmd, data, size, sendBuffer_.data(), sendBuffer_.size());
    if (length == 0) return;
    PushSendToQueue(SocketData::createWithNoAutoRelease(sendBuffer_.data(), length));
}

void SocketDataWrapper::PushSendToQueue(SocketData* chunk) {
    {
        std::lock_guard<std::mutex> lock(sendLock_);
        sendQueue_.push_back(chunk);
    }
    // Called after the lock is gone, so the woken thread can take the chunk without waiting for
    // it.
    socket_->wake();  // the chunk leaves now, not at the end of the loop's wait
}

// The queue's reference passes to the caller, which must release the chunk.
SocketData* SocketDataWrapper::getSocketSendData() {
    std::lock_guard<std::mutex> lock(sendLock_);
    if (sendQueue_.empty()) return nullptr;
    SocketData* chunk = sendQueue_.front();
    sendQueue_.pop_front();
    return chunk;
}

void SocketDataWrapper::socketDidReadData(const uint8_t* data, size_t length) {
    // Allocated and copied before locking, to keep the main thread's wait short.
    SocketData* chunk = SocketData::createWithNoAutoRelease(data, length);
    std::lock_guard<std::mutex> lock(recvLock_);
    recvQueue_.push_back(chunk);
}

bool SocketDataWrapper::canAcceptData() {
    std::lock_guard<std::mutex> lock(recvLock_);
    // At the limit the reader pauses; PopRecvToQueue wakes it when a chunk leaves a full queue.
    return recvQueue_.size() < kReceiveQueueLimit;
}

size_t SocketDataWrapper::sendQueueLength() const {
    std::lock_guard<std::mutex> lock(sendLock_);
    return sendQueue_.size();
}

size_t SocketDataWrapper::recvQueueLength() const {
    std::lock_guard<std::mutex> lock(recvLock_);
    return recvQueue_.size();
}

// On the owner's thread the drop is reported immediately. From another thread only a flag is set,
// because the timers and the event bus belong to the main thread.
void SocketDataWrapper::socketClientDisconnectWithError() {
    if (std::this_thread::get_id() == ownerThread_) {
        markBroken(EVENT_SERVER_DROPPED);
        return;
    }
    // The reading thread posts nothing: the next drain tick sees the mark.
    std::lock_guard<std::mutex> lock(recvLock_);
    dropMarked_ = true;
}

void SocketDataWrapper::SocketConnectError() { markBroken(EVENT_SERVER_CONNECT_ERROR); }

void SocketDataWrapper::markBroken(const char* eventName) {
    // The first failure wins: later ones change nothing and post nothing.
    if (broken_) return;
    broken_ = true;
    removeAlive();
    connected_ = false;
    engine::RefPtr<SocketDataWrapper> keep(this);  // a listener may release its reference
    postConnectionEvent(eventName);
}

void SocketDataWrapper::socketClientDidConnectionSuccess() {
    connected_ = true;
    // Armed before the event, so a listener that closes the connection also removes this timer.
    setupKeepAliveTimer();
    engine::RefPtr<SocketDataWrapper> keep(this);
    postConnectionEvent(EVENT_SERVER_DIDCONNECTION);
}

void SocketDataWrapper::setupKeepAliveTimer() {
    // Armed at most once, and not after the connection has ended, since nothing would remove the
    // timer then.
    if (keepAliveArmed_ || broken_ || closedByOwner_) return;
    keepAliveArmed_ = true;
    scheduler().schedule([this](float dt) { keepAlive(dt); }, this, kKeepAliveInterval, false, kKeepAliveKey);
}

void SocketDataWrapper::keepAlive(float) {
    // The counter is tested before it grows by 5, and a received chunk sets it back to 0, so only
    // an unbroken run of silent ticks gets past the limit.
    if (idle_ > kIdleLimit) {
        engine::RefPtr<SocketDataWrapper> keep(this);
        // Closing first marks the connection as closed by the owner, which keeps a drop event from
        // following the timeout event.
        disConnection();
        connected_ = false;
        broken_ = true;
        postConnectionEvent(EVENT_SERVER_TIMEOUT);
        return;
    }
    idle_ += 5;
}

// Both timers call back through a plain pointer, so they have to be gone before this object is.
void SocketDataWrapper::removeAlive() {
    scheduler().unschedule(kDrainKey, this);
    scheduler().unschedule(kKeepAliveKey, this);
}

SocketData* SocketDataWrapper::PopRecvToQueue() {
    bool wasFull;
    SocketData* chunk;
    {
        std::lock_guard<std::mutex> lock(recvLock_);
        if (recvQueue_.empty()) return nullptr;
        // Noted before the pop, because only a queue that was full can have made the reader hold
        // off.
        wasFull = recvQueue_.size() >= kReceiveQueueLimit;
        chunk = recvQueue_.front();
        recvQueue_.pop_front();
    }
    if (wasFull) socket_->wake();  // the reader held off: there is room again
    return chunk;
}

void SocketDataWrapper::RemoteRecvData(float) {
    engine::RefPtr<SocketDataWrapper> keep(this);  // a handler may drop the owner's reference
    if (!connected_) {
        scheduler().unschedule(kDrainKey, this);  // this tick still runs to its end
    }
    // One chunk per tick. The handlers run outside the queue lock so that they may close the
    // connection (which empties the queues) without waiting on themselves.
    if (SocketData* chunk = PopRecvToQueue()) {
        // Any received bytes count as a sign of life, even if their packets are refused later.
        idle_ = 0;
        RemoteSocketData(chunk);
        chunk->release();
        return;
    }
    bool dropped;
    {
        std::lock_guard<std::mutex> lock(recvLock_);
        dropped = dropMarked_;
        // Taken and cleared under one lock, so a mark is acted on once.
        dropMarked_ = false;
    }
    // Reported once everything received before the drop has been handled.
    if (dropped && !closedByOwner_) markBroken(EVENT_SERVER_DROPPED);
}

void SocketDataWrapper::RemoteSocketData(SocketData* chunk) {
    assembler_.append(chunk->data(), static_cast<size_t>(chunk->length()), *this);
}

void SocketDataWrapper::onPacket(const uint8_t* packet, size_t size) {
    // One chunk can hold several packets, and the handler of an earlier one may have closed the
    // connection.
    if (closedByOwner_) return;  // nothing more reaches the handler once the owner has closed
    DecodedCommand decoded;
    if (decodePacket(cipher_, packet, size, workBuffer_.data(), workBuffer_.size(), decoded) !=
        DecodeStatus::Decoded) {
        return;
    }
    if (decoded.command.wMainCmdID == kTransportMainCmd) {
        // The probe is answered with the same command and no payload. Transport commands end here
        // and do not reach the handler.
        if (decoded.command.wSubCmdID == kKeepAliveSubCmd) SendData(kTransportMainCmd, kKeepAliveSubCmd);
        return;
    }
    if (handler_ != nullptr) {
        // The payload lies in workBuffer_ while SendData builds in sendBuffer_, so a handler can
        // send a reply and go on reading its payload.
        handler_->OnEventTCPSocketReadWithCommand(decoded.command, decoded.payload, decoded.payloadSize);
    }
}

void SocketDataWrapper::emptyQueues() {
    std::deque<SocketData*> sends;
    std::deque<SocketData*> receives;
    {
        std::lock_guard<std::mutex> lock(sendLock_);
        // Swapped out under the lock and released after it, so no chunk is freed while the other
        // thread waits.
        sends.swap(sendQueue_);
    }
    {
        std::lock_guard<std::mutex> lock(recvLock_);
        receives.swap(recvQueue_);
        dropMarked_ = false;
    }
    for (SocketData* chunk : sends) chunk->release();
    for (SocketData* chunk : receives) chunk->release();
}

void SocketDataWrapper::disConnection() {
    // Set first, so that packets still to come from the chunk being handled are ignored.
    closedByOwner_ = true;
    removeAlive();
    socket_->setManualCloseFlag(true);
    socket_->Close();
    emptyQueues();
}

void SocketDataWrapper::disConnectAndRelease() {
    disConnection();
    // May destroy this object, so nothing can follow it.
    release();
}

// Closes but releases nothing: the caller keeps its reference.
void SocketDataWrapper::SpecialTreatRelease() { disConnection(); }

// Closes the socket without marking a close by the owner: the drain goes on, the queues keep their
// chunks, and a drop the socket reports is treated like one by the server.
void SocketDataWrapper::testClose() {
    scheduler().unschedule(kKeepAliveKey, this);
    socket_->Close();
}

}  // namespace net
