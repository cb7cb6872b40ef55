#pragma once
// What the parts of the store share: the connection, the clock and the random source for fresh
// room numbers and codes.
#include <cstdint>
#include <functional>
#include <random>

#include "server/store/Database.h"

namespace server::store {

struct StoreContext {
    Database db;
    std::function<int64_t()> now;  // seconds since the epoch
    std::mt19937_64 random;
    int64_t initialRoomCards = 0;

    // A uniformly chosen number in [low, high]; callers hold the connection's lock.
    uint64_t pick(uint64_t low, uint64_t high) {
        return std::uniform_int_distribution<uint64_t>(low, high)(random);
    }
};

}  // namespace server::store
