#include "net/BSDSocketWakeUp.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace net {

BSDSocketWakeUp::BSDSocketWakeUp() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

BSDSocketWakeUp::~BSDSocketWakeUp() {
    if (fd_ >= 0) ::close(fd_);
}

void BSDSocketWakeUp::signal() {
    if (fd_ < 0) return;
    const uint64_t one = 1;
    // A full counter (never reached) or EAGAIN still leaves the descriptor readable.
    while (::write(fd_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void BSDSocketWakeUp::clear() {
    if (fd_ < 0) return;
    uint64_t count = 0;
    while (::read(fd_, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

}  // namespace net
