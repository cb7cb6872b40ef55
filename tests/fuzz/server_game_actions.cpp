// Whatever a client sends, the table refuses or applies it without losing a tile or a point:
// every tile of the wall stays somewhere (hands, melds, rivers, the discard on show, the wall)
// and every round's scores sum to zero. Bytes become actions from the four chairs, clock steps
// and robot turns that carry the game forward.
#include <cstdint>
#include <cstdlib>

#include "engine/core/Log.h"
#include "server/game/Table.h"
#include "server/robots/RobotSeats.h"

namespace {

using namespace server::game;

void checkTiles(const Table& table) {
    if (table.phase() != TablePhase::Playing) {
        return;
    }
    size_t tiles = 0;
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        Scene scene = table.sceneFor(chair);
        if (scene.cbGameStatus != kStatusPlay) {
            return;
        }
        const StatusPlay& play = std::get<StatusPlay>(scene.status);
        tiles += play.cbCardCount[chair] + (play.cbSendCardData != 0 ? 1 : 0) + play.cbDiscardCount[chair];
        for (size_t m = 0; m < play.cbWeaveCount[chair]; ++m) {
            tiles += play.WeaveItemArray[chair][m].wKindOfWeave == rules::ACT_GANG ? 4 : 3;
        }
        if (chair == 0) {
            tiles += play.cbLeftCardCount + (play.cbMagicCard != 0 ? 1 : 0) + (play.wOutCardUser != kNoChair ? 1 : 0);
        }
    }
    if (tiles != kWallSize) {
        std::abort();
    }
}

void checkEvents(const Events& events) {
    for (const Event& event : events) {
        if (const GameEnd* end = std::get_if<GameEnd>(&event.body)) {
            int32_t total = 0;
            for (int32_t score : end->lGameScore) {
                total += score;
            }
            if (total != 0) {
                std::abort();
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Refusals are expected by the thousand here; their log lines would only slow the search.
    static const bool quiet = (engine::setMinimumLogLevel(engine::LogLevel::Error), true);
    (void)quiet;
    if (size < 1) {
        return 0;
    }
    ManualClock clock;
    TableConfig config;
    config.roomNumber = 100001;
    config.ownerUserId = 1;
    config.rule.wGameCity = data[0] & 1;
    config.rule.wGameType = (data[0] >> 1) & 1;
    config.rule.wQueMen = (data[0] >> 2) & 1;
    config.rule.wKaZi = config.rule.wLianJiu = config.rule.wBanBanGao = config.rule.wDaJiangMo =
        config.rule.wGameCity ? (data[0] >> 3) & 1 : 0;
    config.seed = data[0];
    Table table(config, clock);
    server::robots::RobotSeats robots(data[0]);
    for (uint16_t chair = 0; chair < kChairs; ++chair) {
        table.sit(chair, SeatInfo{chair + 1u, "p"});
        robots.assign(chair);
    }
    static const uint16_t kCodes[] = {0, rules::ACT_PENG, rules::ACT_GANG, rules::ACT_LISTEN, rules::ACT_CHI_HU, 0x01, 0x80, 0xFFFF};
    // Bounded so that one input stays well under the fuzzer's time-out even with robots playing.
    constexpr size_t kMaxOps = 200;
    for (size_t i = 1; i + 3 < size && i < 1 + 4 * kMaxOps; i += 4) {
        uint16_t chair = data[i + 1] % 5;  // 4 is no chair at all
        uint8_t a = data[i + 2];
        uint8_t b = data[i + 3];
        switch (data[i] % 12) {
            case 0: table.ready(chair); break;
            case 1: table.choosePao(chair, a % 4, b % 4); break;
            case 2: table.discard(chair, a); break;
            case 3: table.operate(chair, kCodes[a % 8], b); break;
            case 4: table.cancelTing(chair); break;
            case 5: table.requestDismiss(chair); break;
            case 6: table.voteDismiss(chair, a & 1); break;
            case 7: table.setOnline(chair, a & 1); break;
            case 8: table.leave(chair); break;
            case 9:
                clock.advanceMs(static_cast<int64_t>(a) * 1000);
                table.poll();
                break;
            default: robots.run(table, 1 + a % 16); break;
        }
        checkEvents(table.takeEvents());
        checkTiles(table);
    }
    return 0;
}
