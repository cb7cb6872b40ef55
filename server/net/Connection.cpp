/*
 * Drives one client socket through asynchronous callbacks. Received bytes go through the guard and
 * come out as commands for the handler; sent packets are enciphered by the guard's codec and
 * queued, and one write at a time drains the queue. A probe timer looks for silent clients and a
 * frame timer for packets that arrive too slowly. Every ending passes through finish, which tells
 * the handler once. Pending operations hold a shared pointer to the connection, so a shared_ptr
 * must own it before start is called. There are no locks: the callbacks must not run at the same
 * time.
 */
#include "server/net/Connection.h"

#include <asio/write.hpp>

#include "engine/core/Log.h"
#include "net/PacketFormat.h"

namespace server::net {

// The handler and the statistics are kept by reference and must outlive the connection; the
// keep-alive settings are copied.
Connection::Connection(asio::ip::tcp::socket socket, uint64_t id, CommandHandler& handler,
                       const KeepAliveSettings& keepAlive, KeepAliveStats& stats, std::chrono::milliseconds frameDeadline)
    : socket_(std::move(socket)),
      probeTimer_(socket_.get_executor()),
      frameTimer_(socket_.get_executor()),
      id_(id),
      handler_(handler),
      keepAlive_(keepAlive),
      stats_(stats),
      frameDeadline_(frameDeadline) {
    asio::error_code error;
    asio::ip::tcp::endpoint remote = socket_.remote_endpoint(error);
    if (!error && remote.address().is_v4()) {
        asio::ip::address_v4::bytes_type bytes = remote.address().to_v4().to_bytes();
        // The first octet lands in the lowest byte: octets 1, 2, 3, 4 become 0x04030201. Without a
        // readable IPv4 endpoint the value stays 0.
        ipv4_ = static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
                (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    }
    socket_.set_option(asio::ip::tcp::no_delay(true), error);
}

// onOpen runs before the first read, so the handler knows the peer before any command arrives.
void Connection::start(std::function<void()> onGone) {
    onGone_ = std::move(onGone);
    handler_.onOpen(*this);
    armProbe();
    readSome();
}

// One read is outstanding at a time. The next starts only after onRead has consumed readBuffer_,
// which the new read overwrites.
void Connection::readSome() {
    auto self = shared_from_this();
    socket_.async_read_some(asio::buffer(readBuffer_),
                            [self](const asio::error_code& error, size_t size) { self->onRead(error, size); });
}

void Connection::onRead(const asio::error_code& error, size_t size) {
    if (!open_) {
        return;
    }
    if (error) {
        finish(error == asio::error::eof ? "closed by the client" : error.message(), false);
        return;
    }
    // Any received bytes prove the client alive, not just an answer to a probe.
    heardSinceProbe_ = true;
    silentProbes_ = 0;
    std::vector<::net::ServerCommand> commands = guard_.feed(readBuffer_.data(), size);
    for (const ::net::ServerCommand& command : commands) {
        // The command before this one may have closed the connection; the rest of the batch is
        // then dropped.
        if (!open_) {
            return;
        }
        // Transport commands stop here and never reach the handler. An answer with no probe
        // outstanding is not counted.
        if (command.command.wMainCmdID == ::net::kTransportMainCmd) {
            if (command.command.wSubCmdID == ::net::kKeepAliveSubCmd && probeOutstanding_) {
                probeOutstanding_ = false;
                stats_.answered(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - probeSentAt_)
                                    .count());
            }
            continue;
        }
        handler_.onCommand(*this, command);
    }
    // Tested after the loop because good packets that came ahead of the bad one in the same read
    // are still handled.
    if (guard_.refused()) {
        ENGINE_LOG_WARN("connection %llu: closing, the client sent garbage (%s)",
                        static_cast<unsigned long long>(id_), guard_.reason().c_str());
        finish("garbage from the client", false);
        return;
    }
    if (open_) {
        watchFrame();
        readSome();
    }
}

void Connection::watchFrame() {
    if (guard_.pendingBytes() == 0) {
        if (frameWatched_) {
            frameWatched_ = false;
            frameTimer_.cancel();
        }
        return;
    }
    // The count of finished packets identifies the one in progress. With a 10000 ms deadline, a
    // packet begun at 0 s and fed again at 9 s still expires at 10 s, so trickling bytes cannot
    // extend it.
    if (frameWatched_ && watchedFrame_ == guard_.packetsRead()) {
        return;  // the same packet is still arriving; its deadline stands
    }
    frameWatched_ = true;
    watchedFrame_ = guard_.packetsRead();
    const uint64_t frame = watchedFrame_;
    auto self = shared_from_this();
    frameTimer_.expires_after(frameDeadline_);
    frameTimer_.async_wait([self, frame](const asio::error_code& error) {
        // A wait that expired just before the timer was reset can still arrive without an error;
        // the frame number shows that it is stale.
        if (error || !self->open_ || !self->frameWatched_ || self->watchedFrame_ != frame) {
            return;
        }
        ENGINE_LOG_WARN("connection %llu: closing, a packet took longer than %lld ms to arrive",
                        static_cast<unsigned long long>(self->id_), static_cast<long long>(self->frameDeadline_.count()));
        self->finish("packet too slow", false);
    });
}

void Connection::send(const WirePacket& packet) {
    if (!open_) {
        return;
    }
    std::vector<uint8_t> bytes =
        guard_.codec().encode(packet.main, packet.sub, packet.payload.data(), packet.payload.size());
    // The codec returns nothing when it cannot build the packet; the packet is dropped and the
    // connection stays open.
    if (bytes.empty()) {
        ENGINE_LOG_ERROR("connection %llu: %u/%u (%zu bytes) cannot be sent", static_cast<unsigned long long>(id_),
                         static_cast<unsigned>(packet.main), static_cast<unsigned>(packet.sub), packet.payload.size());
        return;
    }
    writeQueue_.push_back(std::move(bytes));
    writeNext();
}

// Writes must not overlap, and asio does not copy the buffer, so the front packet stays queued
// until its write completes.
void Connection::writeNext() {
    if (writing_ || socketClosed_) {
        return;
    }
    if (writeQueue_.empty()) {
        if (!open_) {
            closeSocket();  // a graceful close: everything queued has left
        }
        return;
    }
    writing_ = true;
    auto self = shared_from_this();
    asio::async_write(socket_, asio::buffer(writeQueue_.front()), [self](const asio::error_code& error, size_t) {
        self->writing_ = false;
        // Done before the error check, so that finish sees no write in progress and clears the
        // whole queue.
        self->writeQueue_.pop_front();
        if (error) {
            self->finish(error.message(), false);
            return;
        }
        self->writeNext();
    });
}

void Connection::armProbe() {
    auto self = shared_from_this();
    probeTimer_.expires_after(keepAlive_.probeInterval);
    probeTimer_.async_wait([self](const asio::error_code& error) {
        if (!error && self->open_) {
            self->probe();
        }
    });
}

void Connection::probe() {
    if (probeOutstanding_) {
        ++stats_.probesMissed;
    }
    // The counter moves only on ticks with nothing heard, and any read resets it. With a limit of
    // 3, a client that never sends is closed on the third tick.
    if (!heardSinceProbe_ && ++silentProbes_ >= keepAlive_.silentProbesBeforeClose) {
        ++stats_.silentCloses;
        ENGINE_LOG_WARN("connection %llu: closing, the client has been silent", static_cast<unsigned long long>(id_));
        finish("silent client", false);
        return;
    }
    heardSinceProbe_ = false;
    // Until the client's first packet there is no key to encipher with: nothing can be sent.
    if (guard_.codec().hasConnectionKey()) {
        probeOutstanding_ = true;
        probeSentAt_ = std::chrono::steady_clock::now();
        ++stats_.probesSent;
        send(emptyPacket(::net::kTransportMainCmd, ::net::kKeepAliveSubCmd));
    }
    armProbe();
}

// Queued packets still go out, but onClosed runs inside this call, possibly before the socket
// closes.
void Connection::close(const std::string& reason) {
    if (!open_) {
        return;
    }
    ENGINE_LOG_INFO("connection %llu: closing (%s)", static_cast<unsigned long long>(id_), reason.c_str());
    finish(reason, true);
}

void Connection::abort() { finish("server stopping", false); }

void Connection::closeSocket() {
    if (socketClosed_) {
        return;
    }
    socketClosed_ = true;
    asio::error_code ignored;
    socket_.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    socket_.close(ignored);
}

// May run twice, for example when a write fails after a graceful close; finished_ keeps the
// handler from being told again.
void Connection::finish(const std::string& reason, bool graceful) {
    open_ = false;
    probeTimer_.cancel();
    frameTimer_.cancel();
    if (graceful) {
        // Closes the socket now if the queue is empty; otherwise the last write's completion does.
        writeNext();
    } else {
        // The packet being written stays until its write completes: asio still reads its bytes.
        writeQueue_.erase(writing_ ? std::next(writeQueue_.begin()) : writeQueue_.begin(), writeQueue_.end());
        closeSocket();
    }
    if (!finished_) {
        finished_ = true;
        ENGINE_LOG_DEBUG("connection %llu: gone (%s)", static_cast<unsigned long long>(id_), reason.c_str());
        handler_.onClosed(*this);
        if (onGone_) {
            onGone_();
        }
    }
}

}  // namespace server::net
