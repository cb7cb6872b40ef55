/*
 * Runs one TCP connection over a non-blocking descriptor. doconnect resolves and tries addresses
 * on the caller's thread, then startReadingThread hands the open descriptor to a loop that moves
 * bytes between the kernel and the delegate. descriptorMutex_ guards the descriptor,
 * delegateMutex_ is held during each delegate call, and atomic flags carry stop and close requests
 * to the loop. Connect first and start the loop afterwards, since the loop reads the descriptor
 * once at its start.
 */
#include "net/BSDSocket.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "net/PacketFormat.h"
#include "net/SocketData.h"

namespace net {

namespace {

void makeNonBlocking(int fd) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) {
        ENGINE_LOG_WARN("fcntl F_GETFL error = %s\n", std::strerror(errno));
        // Falling back to no flags still lets the F_SETFL below ask for non-blocking mode.
        flags = 0;
    }
    if (fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
        ENGINE_LOG_WARN("fcntl F_SETFL error = %s\n", std::strerror(errno));
    }
}

// poll rather than select: the same wait, without the limit on descriptor numbers.
int waitFor(int fd, short events, int timeoutMs, short& revents) {
    pollfd entry{fd, events, 0};
    int result;
    // A signal restarts the wait with the full timeout, so it can last longer than timeoutMs in
    // total.
    do {
        result = ::poll(&entry, 1, timeoutMs);
    } while (result < 0 && errno == EINTR);
    revents = entry.revents;
    return result;
}

// Raised before the thread is created and lowered after its loop returns, so a thread that has not
// run yet is counted too.
std::atomic<int> loopsRunning{0};

}  // namespace

int BSDSocket::waitWithWakeUp(int fd, short events, short& revents, bool& woken) {
    pollfd entries[2] = {{fd, events, 0}, {wakeUp_.descriptor(), POLLIN, 0}};
    // Without a wake-up descriptor only the connection is polled, and loopWaitMs alone bounds how
    // soon the loop looks round again.
    const nfds_t count = wakeUp_.descriptor() >= 0 ? 2 : 1;
    int result;
    do {
        result = ::poll(entries, count, timings_.loopWaitMs);
    } while (result < 0 && errno == EINTR);
    revents = entries[0].revents;
    woken = count == 2 && (entries[1].revents & POLLIN) != 0;
    return result;
}

int BSDSocket::runningLoops() { return loopsRunning; }

BSDSocket::BSDSocket(AddressResolver resolver, SocketTimings timings)
    : resolver_(std::move(resolver)), timings_(timings) {}

// The reading thread holds a shared reference, so this cannot run under its loop. It closes a
// descriptor that neither Close nor a loop has closed.
BSDSocket::~BSDSocket() {
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    if (descriptor_ >= 0) ::close(descriptor_);
}

void BSDSocket::setDelegate(BSDSocketDelegate* delegate) {
    std::lock_guard<std::mutex> lock(delegateMutex_);
    delegate_ = delegate;
}

// The lock is handed to the caller, who must hold it for as long as the pointer is used; this is
// what makes setDelegate wait for a running call. The mutex is not recursive, so a delegate must
// not call setDelegate from inside a callback.
BSDSocketDelegate* BSDSocket::lockedDelegate(std::unique_lock<std::mutex>& lock) {
    lock = std::unique_lock<std::mutex>(delegateMutex_);
    return delegate_;
}

int BSDSocket::descriptor() const {
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    return descriptor_;
}

void BSDSocket::report(Report kind) {
    // Tested before the exchange, so a silenced drop does not use up the single report. A connect
    // error passes even after a manual close.
    if (kind == Report::Disconnect && (manualClose_ || stop_)) return;
    if (reported_.exchange(true)) return;
    std::unique_lock<std::mutex> lock;
    BSDSocketDelegate* delegate = lockedDelegate(lock);
    if (delegate == nullptr) return;
    if (kind == Report::ConnectError) {
        delegate->SocketConnectError();
    } else {
        delegate->socketClientDisconnectWithError();
    }
}

bool BSDSocket::doconnect(const char* host, int port) {
    std::vector<ResolvedAddress> addresses;
    const std::string service = std::to_string(port);
    if (host == nullptr || !resolver_ || !resolver_(host, service, addresses) || addresses.empty()) {
        report(Report::ConnectError);
        return false;
    }
    // An IPv6 address in first place is taken as a sign of an IPv6 network, where a dotted IPv4
    // host is tried in its NAT64 form. The first list stays in use if the host has no such form or
    // the form does not resolve.
    if (addresses.front().family == AF_INET6) {
        std::string synthesized = nat64AddressText(host);
        std::vector<ResolvedAddress> nat64;
        if (!synthesized.empty() && resolver_(synthesized, service, nat64) && !nat64.empty()) {
            addresses = std::move(nat64);
        }
    }
    for (const ResolvedAddress& address : addresses) {
        // Failed has already been reported by tryAddress and ends the search; NextAddress has
        // reported nothing yet.
        switch (tryAddress(address)) {
            case Attempt::Connected:
                return true;
            case Attempt::Failed:
                return false;
            case Attempt::NextAddress:
                break;
        }
    }
    if (descriptor() < 0) report(Report::ConnectError);
    return false;
}

BSDSocket::Attempt BSDSocket::tryAddress(const ResolvedAddress& address) {
    int fd = ::socket(address.family, address.socketType | SOCK_CLOEXEC, address.protocol);
    if (fd < 0) return Attempt::NextAddress;
    makeNonBlocking(fd);
    // Until adopt publishes it, fd is known only to this call, so the failure paths close it
    // directly. The lock is needed because Close and descriptor() may run on other threads.
    auto adopt = [&] {
        std::lock_guard<std::mutex> lock(descriptorMutex_);
        descriptor_ = fd;
        return Attempt::Connected;
    };
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.address), address.addressLength) == 0) {
        return adopt();
    }
    // EINPROGRESS is the normal answer of a non-blocking connect, and an interrupted connect also
    // carries on in the background; both are waited for below.
    if (errno != EINPROGRESS && errno != EINTR) {
        ::close(fd);
        return Attempt::NextAddress;
    }
    short revents = 0;
    int ready = waitFor(fd, POLLIN | POLLOUT, timings_.connectWaitMs, revents);
    if (ready < 0) {
        ENGINE_LOG_ERROR("select error:%s\n", std::strerror(errno));
        ::close(fd);
        report(Report::Disconnect);
        return Attempt::Failed;
    }
    if (ready == 0) {
        // Still completing: a later failure shows up in the reading loop as a drop.
        ENGINE_LOG_INFO("select timeout");
        return adopt();
    }
    // poll also wakes for a failed connect, so readiness proves nothing; SO_ERROR holds the
    // outcome, with 0 for success.
    int pending = 0;
    socklen_t length = sizeof pending;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &pending, &length) < 0) {
        ::close(fd);
        report(Report::Disconnect);
        return Attempt::Failed;
    }
    if (pending != 0) {
        // Refused or unreachable: this address does not accept a connection.
        ::close(fd);
        return Attempt::NextAddress;
    }
    return adopt();
}

void BSDSocket::startReadingThread(const std::shared_ptr<BSDSocket>& socket) {
    // Set before the thread exists, so that a Close arriving right after this call only shuts the
    // connection down and leaves the descriptor to the loop.
    socket->loopRunning_ = true;
    ++loopsRunning;
    std::thread([socket] {
        socket->clientSendAndRecv();
        --loopsRunning;
    }).detach();
}

bool BSDSocket::sendCompletely(int fd, const uint8_t* data, size_t size) {
    size_t sent = 0;
    while (sent < size) {
        // send may take only part: if 600 of 1000 bytes go out, the next round sends 400 from data
        // + 600. MSG_NOSIGNAL turns a write to a broken connection into an error return instead of
        // a SIGPIPE.
        ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A full send buffer is not a failure on a non-blocking socket: wait until it drains.
            if (stop_ || closed_) return false;
            short revents = 0;
            if (waitFor(fd, POLLOUT, timings_.loopWaitMs, revents) < 0) return false;
            continue;
        }
        return false;
    }
    return true;
}

void BSDSocket::clientSendAndRecv() {
    loopRunning_ = true;
    // Without a connection this is -1, so the loop body is skipped and only the closing steps run.
    const int fd = descriptor();
    SocketData* pending = nullptr;  // taken from the delegate, not yet written: goes out first
    std::vector<uint8_t> readBuffer(kReadChunkSize);
    while (!stop_ && fd >= 0) {
        if (closed_) {
            report(Report::Disconnect);
            break;
        }
        bool reading = true;
        {
            // This scope frees the delegate lock before the poll, so setDelegate need not sit out
            // a whole wait. A new chunk is taken only when none is pending, which keeps the
            // sending order. When the delegate cannot accept data, POLLIN is left out and the
            // bytes stay in the kernel's buffer.
            std::unique_lock<std::mutex> lock;
            if (BSDSocketDelegate* delegate = lockedDelegate(lock)) {
                if (pending == nullptr) pending = delegate->getSocketSendData();
                reading = delegate->canAcceptData();
            }
        }
        // An empty chunk has nothing to write, so it is released here instead of asking for
        // POLLOUT.
        if (pending != nullptr && pending->length() == 0) {
            pending->release();
            pending = nullptr;
        }
        short events = static_cast<short>((reading ? POLLIN : 0) | (pending ? POLLOUT : 0));
        short revents = 0;
        bool woken = false;
        int ready = waitWithWakeUp(fd, events, revents, woken);
        if (woken) wakeUp_.clear();  // before the next look at the delegate, so no wake is lost
        // A plain timeout goes round again to check the flags and ask the delegate anew.
        if (ready == 0) continue;
        if (ready < 0) {
            report(Report::Disconnect);
            break;
        }
        // Errors and hang-ups also go through recv, so data that arrived before the end is still
        // delivered; the end itself then shows as 0 or an error.
        if (revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) {
            ssize_t n = ::recv(fd, readBuffer.data(), readBuffer.size(), 0);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
                // spurious wake-up: nothing to read after all
            } else if (n <= 0) {
                report(Report::Disconnect);
                break;
            } else {
                std::unique_lock<std::mutex> lock;
                if (BSDSocketDelegate* delegate = lockedDelegate(lock)) {
                    delegate->socketDidReadData(readBuffer.data(), static_cast<size_t>(n));
                }
            }
        }
        if (pending != nullptr && (revents & POLLOUT)) {
            // sendCompletely writes the whole chunk or fails, so the chunk is released either way
            // and no half-sent remainder is carried over.
            bool complete = sendCompletely(fd, pending->data(), static_cast<size_t>(pending->length()));
            pending->release();
            pending = nullptr;
            if (!complete) {
                report(Report::Disconnect);
                break;
            }
        }
    }
    // A chunk taken but not written when the loop breaks off is still the loop's to release.
    if (pending != nullptr) pending->release();
    closeAtLoopEnd();
}

void BSDSocket::closeAtLoopEnd() {
    // All four changes happen under one lock, so Close sees either a running loop with its
    // descriptor or a finished one, and then returns 0.
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    if (descriptor_ >= 0) ::close(descriptor_);
    descriptor_ = -1;
    closed_ = true;
    loopRunning_ = false;
}

int BSDSocket::Close() {
    std::lock_guard<std::mutex> lock(descriptorMutex_);
    if (closed_) return 0;
    if (descriptor_ < 0) return -1;
    // Set before the shutdown, so the woken loop finds it or reads the end of the stream. Either
    // way it reports a drop, so setManualCloseFlag(true) has to come before Close when the close
    // should be silent.
    closed_ = true;
    if (loopRunning_) {
        // Wakes the loop, which closes the descriptor itself as it ends.
        return ::shutdown(descriptor_, SHUT_RDWR);
    }
    int result = ::close(descriptor_);
    descriptor_ = -1;
    return result;
}

}  // namespace net
