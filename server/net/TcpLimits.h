#pragma once
// Limits of the login and game ports: open connections per peer address and in total (each port
// counts its own), and how long one packet may take to arrive once its first byte has.
#include <chrono>

#include "server/limits/ConnectionCaps.h"

namespace server::net {

struct TcpLimits {
    limits::ConnectionLimits connections;
    // A packet trickled slower than this is not a client of ours: the connection is closed.
    std::chrono::milliseconds frameDeadline{10000};
};

}  // namespace server::net
