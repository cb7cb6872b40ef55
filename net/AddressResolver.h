#pragma once
// Name resolution for the client socket. The resolver is a plain function so that a test can
// answer as an IPv6-only network would.
#include <sys/socket.h>

#include <functional>
#include <string>
#include <vector>

namespace net {

struct ResolvedAddress {
    int family = AF_UNSPEC;
    int socketType = SOCK_STREAM;
    int protocol = 0;
    sockaddr_storage address{};
    socklen_t addressLength = 0;
};

// Resolves (host, service) to stream addresses in preference order; false when nothing resolved.
using AddressResolver =
    std::function<bool(const std::string& host, const std::string& service, std::vector<ResolvedAddress>& out)>;

// getaddrinfo with any address family and stream sockets.
bool systemResolve(const std::string& host, const std::string& service, std::vector<ResolvedAddress>& out);

// The NAT64 form of a dotted IPv4 host ("0064:ff9b:0000:0000:0000:0000:0a00:0005" for
// "10.0.0.5"), or empty when the host is not four dot-separated parts. A part that is not a number
// reads as 0.
std::string nat64AddressText(const std::string& host);

}  // namespace net
