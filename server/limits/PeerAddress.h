#pragma once
// The key the limits count a connection under: the peer's address as text, an IPv4 address
// mapped into IPv6 written as plain IPv4, so one peer has one key on either kind of socket.
#include <asio/ip/tcp.hpp>

#include <string>

namespace server::limits {

inline std::string peerAddress(const asio::ip::tcp::socket& socket) {
    asio::error_code error;
    asio::ip::tcp::endpoint remote = socket.remote_endpoint(error);
    if (error) {
        return "?";
    }
    asio::ip::address address = remote.address();
    if (address.is_v6() && address.to_v6().is_v4_mapped()) {
        return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_string();
    }
    return address.to_string();
}

}  // namespace server::limits
