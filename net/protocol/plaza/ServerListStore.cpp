/*
 * Holds the listed servers and kinds in order of first arrival, with one entry for each id. Both
 * add methods share addOrReplace and differ only in the id they compare.
 */
#include "net/protocol/plaza/ServerListStore.h"

#include <algorithm>

namespace {

template <typename Entry, typename Key>
void addOrReplace(std::vector<engine::RefPtr<Entry>>& list, Entry* entry, Key key) {
    // The key is read from the new entry too, so it must not be null.
    auto same = std::find_if(list.begin(), list.end(), [&](const engine::RefPtr<Entry>& e) { return key(*e) == key(*entry); });
    if (same != list.end()) {
        *same = entry;
    } else {
        list.emplace_back(entry);
    }
}

}  // namespace

ServerListStore& ServerListStore::instance() {
    static ServerListStore store;
    return store;
}

void ServerListStore::addServer(GameServerInfo* server) {
    addOrReplace(servers_, server, [](const GameServerInfo& s) { return s.wServerID; });
}

void ServerListStore::addKind(GameKindInfo* kind) {
    addOrReplace(kinds_, kind, [](const GameKindInfo& k) { return k.getKindID(); });
}

// The caller gets a borrowed pointer: replacing the entry or clearing the store may free it.
GameServerInfo* ServerListStore::findServer(uint16_t serverID) const {
    for (const auto& server : servers_) {
        if (server->wServerID == serverID) {
            return server.get();
        }
    }
    return nullptr;
}

// Leaves logonServerID_ untouched.
void ServerListStore::clear() {
    servers_.clear();
    kinds_.clear();
}
