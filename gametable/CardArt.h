#pragma once
// What a tile sprite looks like: the kinds of tile sprite on the table and, for each, the sprite
// frames of its back and face, where the face sits on the back and how it is turned.
#include <cstdint>
#include <string>

#include "engine/core/Geometry.h"

// The kinds of tile sprite: hand, meld and discard for each view seat (0 right, 1 bottom, 2 left,
// 3 top), face-down meld tiles, and the discard shown in the middle of the table.
enum _CardSpriteType : int {
    CARD_HAND_RIGHT = 0,
    CARD_HAND_UNDER = 1,
    CARD_HAND_LEFT = 2,
    CARD_HAND_TOP = 3,
    CARD_PENG_RIGHT = 4,
    CARD_PENG_UNDER = 5,
    CARD_PENG_LEFT = 6,
    CARD_PENG_TOP = 7,
    CARD_OUT_RIGHT = 8,
    CARD_OUT_UNDER = 9,
    CARD_OUT_LEFT = 10,
    CARD_OUT_TOP = 11,
    CARD_KOU_SIDE = 16,
    CARD_KOU_TOP = 17,
    CARD_KOU_UNDER = 18,  // the bottom seat's face-down meld tile
    CARD_ACTION = 20,
};

namespace cardart {

constexpr int kResTypeMin = 1;
constexpr int kResTypeMax = 3;

// The sprite type of a seat's hand, meld, discard and face-down meld tile.
_CardSpriteType handType(int viewSeat);
_CardSpriteType pengType(int viewSeat);
_CardSpriteType outType(int viewSeat);
_CardSpriteType kouType(int viewSeat);

// The back's frame name ("under_handcard_2.png"); for a style outside 1-3 the name without a
// style ("under_handcard.png"), which no sheet holds.
std::string backFrameName(_CardSpriteType type, int resType);
// Whether the style has back pictures.
bool isValidResType(int resType);
// The cover board the bottom seat's discards carry, "" for other kinds.
std::string coverBoardFrameName(_CardSpriteType type, int resType);

// The face's frame name for a tile value ("south_hand_tile_1a.png"); "" for kinds that show only
// their back.
std::string faceFrameName(_CardSpriteType type, uint8_t cardValue);
// Where the face's top-left corner sits on the back, and the face's turn in degrees.
engine::Vec2 faceOffset(_CardSpriteType type);
float faceRotation(_CardSpriteType type);

}  // namespace cardart
