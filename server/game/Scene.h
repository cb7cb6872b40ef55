#pragma once
// The table as one chair sees it on (re)entry: the game status of 101/100 and the matching status
// record of 101/101, under the records' field names. Other chairs' hands stay hidden (their rows
// are zero, only the counts are given).
#include <array>
#include <cstdint>
#include <variant>

#include "server/game/Events.h"

namespace server::game {

constexpr uint8_t kStatusFree = 0;
constexpr uint8_t kStatusChip = 101;
constexpr uint8_t kStatusPlay = 102;
constexpr uint8_t kStatusEnd = 103;

struct StatusFree {
    uint32_t dwBaseValue = 1;
};

struct StatusChip {
    uint32_t dwBaseValue = 1;
    uint16_t wBankerUser = kNoChair;
    std::array<uint8_t, 4> cbFirstPao{};
    std::array<uint8_t, 4> cbSecondPao{};
    std::array<uint8_t, 4> cbPaoChosen{};
};

struct StatusPlay {
    uint32_t dwBaseValue = 1;
    uint16_t wBankerUser = kNoChair;
    uint16_t wCurrentUser = kNoChair;
    uint8_t cbActionCard = 0;  // the offer pending for this chair
    uint16_t wActionMask = 0;
    uint8_t cbLeftCardCount = 0;
    std::array<uint8_t, 4> cbFirstPao{};
    std::array<uint8_t, 4> cbSecondPao{};
    uint16_t wOutCardUser = kNoChair;  // a discard waiting for claims
    uint8_t cbOutCardData = 0;
    std::array<uint8_t, 4> cbDiscardCount{};
    std::array<std::array<uint8_t, kMaxRiverTiles>, 4> cbDiscardCard{};
    std::array<uint8_t, 4> cbCardCount{};
    std::array<std::array<uint8_t, kMaxHandTiles>, 4> cbCardData{};  // only this chair's row
    uint8_t cbSendCardData = 0;  // this chair's drawn tile when it is to act on it
    std::array<uint8_t, 4> cbWeaveCount{};
    std::array<std::array<WeaveItem, 4>, 4> WeaveItemArray{};
    uint8_t cbMagicCard = 0;
    std::array<uint8_t, 4> cbListenStatus{};
    std::array<uint8_t, 4> cbListenFinish{};
};

struct StatusEnd {
    uint16_t wBankerUser = kNoChair;
    uint32_t dwBaseValue = 1;
    uint8_t cbMagicCard = 0;
    std::array<uint8_t, 4> cbFirstPao{};
    std::array<uint8_t, 4> cbSecondPao{};
};

struct Scene {
    uint8_t cbGameStatus = kStatusFree;
    std::variant<StatusFree, StatusChip, StatusPlay, StatusEnd> status;
};

}  // namespace server::game
