#pragma once
// The local server stack's SQLite store: one database file in the data folder, opened once per
// process and shared by the login server, the game servers and the web service. Writes that must
// not hold up the event loop go through writer(), on a connection and thread of their own.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "server/store/AccountStore.h"
#include "server/store/RecordStore.h"
#include "server/store/RoomStore.h"
#include "server/store/ServiceStore.h"
#include "server/store/StoreWriter.h"

namespace server::store {

struct StoreOptions {
    // Seconds since the epoch; the system clock when empty.
    std::function<int64_t()> clock;
    // Seeds room numbers and codes; 0 takes a random seed.
    uint64_t seed = 0;
    // Room cards a new account starts with.
    int64_t initialRoomCards = 10;
};

class Store {
public:
    explicit Store(StoreOptions options = {});
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The database file inside a data folder.
    static std::filesystem::path fileIn(const std::filesystem::path& dataDir);

    // Opens the file and creates the schema; false (with a log line) when either fails.
    bool open(const std::filesystem::path& file);
    bool isOpen() const;
    void close();

    AccountStore& accounts() { return accounts_; }
    RoomStore& rooms() { return rooms_; }
    RecordStore& records() { return records_; }
    ServiceStore& service() { return service_; }
    StoreWriter& writer() { return writer_; }

private:
    std::unique_ptr<StoreContext> ctx_;
    AccountStore accounts_;
    RoomStore rooms_;
    RecordStore records_;
    ServiceStore service_;
    StoreWriter writer_;
};

}  // namespace server::store
