/*
 * Turns a host and service into socket addresses through getaddrinfo, and rewrites dotted IPv4
 * text as IPv6 text. The two functions share no state; BSDSocket::doconnect combines them by
 * resolving the rewritten text again.
 */
#include "net/AddressResolver.h"

#include <netdb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace net {

bool systemResolve(const std::string& host, const std::string& service, std::vector<ResolvedAddress>& out) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &list) != 0 || list == nullptr) {
        return false;
    }
    // Cleared only after a successful lookup, so a failed one leaves the caller's list as it was.
    out.clear();
    for (addrinfo* entry = list; entry != nullptr; entry = entry->ai_next) {
        // Skipping oversized entries keeps the memcpy within address.address. If nothing is kept,
        // the result is false.
        if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
        ResolvedAddress address;
        address.family = entry->ai_family;
        address.socketType = entry->ai_socktype;
        address.protocol = entry->ai_protocol;
        std::memcpy(&address.address, entry->ai_addr, entry->ai_addrlen);
        address.addressLength = entry->ai_addrlen;
        out.push_back(address);
    }
    freeaddrinfo(list);
    return !out.empty();
}

std::string nat64AddressText(const std::string& host) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        size_t dot = host.find('.', start);
        parts.push_back(host.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    if (parts.size() != 4) return {};
    unsigned bytes[4];
    // The mask keeps each part to two hex digits: 300 becomes 44, or 2c.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned>(std::strtol(parts[i].c_str(), nullptr, 10)) & 0xFFu;
    char text[64];
    std::snprintf(text, sizeof text, "0064:ff9b:0000:0000:0000:0000:%02x%02x:%02x%02x", bytes[0], bytes[1],
                  bytes[2], bytes[3]);
    return text;
}

}  // namespace net
