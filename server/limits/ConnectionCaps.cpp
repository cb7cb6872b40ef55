/*
 * Keeps total_ equal to the sum of the peer counts, and holds no entry for a peer without
 * connections. Each successful admit needs one release with the same peer text.
 */
#include "server/limits/ConnectionCaps.h"

namespace server::limits {

const char* ConnectionCaps::admit(const std::string& peer) {
    if (total_ >= limits_.total) {
        return "the server has as many connections as it takes";
    }
    auto it = perPeer_.find(peer);
    // Looked up without inserting, so a refused peer leaves no entry behind.
    if ((it == perPeer_.end() ? 0 : it->second) >= limits_.perPeer) {
        return "the peer has as many connections as one peer may have";
    }
    ++(it == perPeer_.end() ? perPeer_[peer] : it->second);
    ++total_;
    return nullptr;
}

void ConnectionCaps::release(const std::string& peer) {
    auto it = perPeer_.find(peer);
    // Ignoring an unknown peer keeps total_ from wrapping below zero.
    if (it == perPeer_.end() || it->second == 0) {
        return;
    }
    --total_;
    if (--it->second == 0) {
        perPeer_.erase(it);
    }
}

size_t ConnectionCaps::ofPeer(const std::string& peer) const {
    auto it = perPeer_.find(peer);
    return it == perPeer_.end() ? 0 : it->second;
}

}  // namespace server::limits
