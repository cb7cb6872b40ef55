#pragma once
// Tile encoding shared by the rules engine, the table and the server: one byte per tile, suit in
// the high nibble (0-2 numbered suits, 3 honours), rank in the low nibble; 0 means no tile.
#include <cstdint>

namespace rules {

constexpr uint8_t MAX_INDEX = 42;       // width of every count array
constexpr uint8_t MAX_CARD_KIND = 34;   // indices 0-33 hold the real tile kinds
constexpr uint8_t NO_MAGIC_INDEX = 42;  // magic index meaning "no wild tile"
constexpr uint8_t MAX_WEAVE = 4;        // laid-down melds per player

// Action bits: the kind of a meld and the bits of an offered-action mask.
constexpr uint8_t ACT_LEFT = 0x01;     // chow c, c+1, c+2
constexpr uint8_t ACT_CENTER = 0x02;   // chow c-1, c, c+1
constexpr uint8_t ACT_RIGHT = 0x04;    // chow c-2, c-1, c
constexpr uint8_t ACT_PENG = 0x08;
constexpr uint8_t ACT_GANG = 0x10;
constexpr uint8_t ACT_LISTEN = 0x20;
constexpr uint8_t ACT_CHI_HU = 0x40;
constexpr uint8_t ACT_DRAGONS = 0x80;  // 0x35 0x36 0x37 as one meld (Vesho rules)

constexpr uint32_t HU_KIND_NONE = 0;
constexpr uint32_t HU_KIND_NORMAL = 1;
constexpr uint32_t HU_KIND_FOUR_MAGIC = 3;
constexpr uint32_t HU_KIND_SEVEN_PAIRS = 5;

constexpr uint8_t GANG_TYPE_CONCEALED = 1;
constexpr uint8_t GANG_TYPE_ADDED = 2;

// City types of the table rule.
constexpr int CITY_QELARO = 0;
constexpr int CITY_VESHO = 1;

namespace tiles {

// index = suit * 9 + rank - 1, computed in 8 bits and not validated.
constexpr uint8_t toIndex(uint8_t value) {
    return static_cast<uint8_t>((value >> 4) * 9 + (value & 0x0F) - 1);
}

constexpr uint8_t toValue(uint8_t index) {
    return static_cast<uint8_t>(((index / 9) << 4) | (index % 9 + 1));
}

constexpr bool isValid(uint8_t value) {
    const unsigned suit = value >> 4;
    const unsigned rankLess1 = static_cast<unsigned>((value & 0x0F) - 1);
    return (suit <= 2 && rankLess1 < 9) || (suit == 3 && rankLess1 < 7);
}

// Numbered suit (0-2) of a tile value, or -1 for honours and anything else.
constexpr int numberedSuit(uint8_t value) {
    if (value >= 0x01 && value <= 0x09) return 0;
    if (value >= 0x11 && value <= 0x19) return 1;
    if (value >= 0x21 && value <= 0x29) return 2;
    return -1;
}

}  // namespace tiles
}  // namespace rules
