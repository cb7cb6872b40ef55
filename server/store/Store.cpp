/*
 * Builds the store around one context: the account, room, record and service parts hold references
 * to the same connection, clock and random source, while the writer gets a context and connection
 * of its own. Opening prepares the schema on the shared connection before the writer touches the
 * file, and closing goes the other way round.
 */
#include "server/store/Store.h"

#include <chrono>
#include <random>

#include "server/store/Schema.h"

namespace server::store {

namespace {

std::unique_ptr<StoreContext> makeContext(StoreOptions& options) {
    auto ctx = std::make_unique<StoreContext>();
    ctx->now = options.clock ? std::move(options.clock) : [] {
        return static_cast<int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                                        std::chrono::system_clock::now().time_since_epoch())
                                        .count());
    };
    uint64_t seed = options.seed;
    // Zero asks for a random seed, so a fixed seed gives repeatable picks; two draws of the device
    // fill the upper and lower 32 bits.
    if (seed == 0) {
        std::random_device device;
        seed = (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    ctx->random.seed(seed);
    ctx->initialRoomCards = options.initialRoomCards;
    return ctx;
}

// The writer's picks come from a source of their own, seeded apart from the store's.
uint64_t writerSeed(uint64_t seed) {
    if (seed == 0) {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    }
    return seed * 0x9E3779B97F4A7C15ull + 1;
}

}  // namespace

// makeContext moves the clock out of options, so the writer copies it from ctx_->now. ctx_ must
// stay declared before the parts, since members are initialised in that order and each part is
// handed *ctx_.
Store::Store(StoreOptions options)
    : ctx_(makeContext(options)),
      accounts_(*ctx_),
      rooms_(*ctx_),
      records_(*ctx_),
      service_(*ctx_),
      writer_(ctx_->now, writerSeed(options.seed), options.initialRoomCards) {}

Store::~Store() { close(); }

std::filesystem::path Store::fileIn(const std::filesystem::path& dataDir) { return dataDir / "tavuan.sqlite"; }

bool Store::open(const std::filesystem::path& file) {
    if (!ctx_->db.open(file.string())) {
        return false;
    }
    // The writer's own open only prepares its connection, so the tables have to exist first. If
    // either step fails the shared connection is closed again, and isOpen() stays false.
    if (!prepareSchema(ctx_->db) || !writer_.open(file)) {
        ctx_->db.close();
        return false;
    }
    return true;
}

bool Store::isOpen() const { return ctx_->db.isOpen(); }

void Store::close() {
    writer_.close();  // what is queued is written first
    ctx_->db.close();
}

}  // namespace server::store
