/*
 * Maps a kind of tile sprite to its pictures through one table of TypeArt entries. artOf finds the
 * entry, and the name, offset and rotation functions each read their part of it, with an empty or
 * zero result for a kind that has no entry. The functions taking a view seat go the other way and
 * choose the kind for a seat, so a caller goes from seat to kind to frame name.
 */
#include "gametable/CardArt.h"

#include <cstdio>

namespace cardart {
namespace {

struct TypeArt {
    const char* backSide;  // "under", "side", "top"; null: a back without a style
    const char* backKind;  // "hand", "peng", "kou", "out"
    const char* face;      // printf pattern of the face, null: back only
    float faceX, faceY;
    float rotation;
};

const TypeArt* artOf(_CardSpriteType type) {
    static const TypeArt kHandRight{"side", "hand", nullptr, 0, 0, 0};
    static const TypeArt kHandUnder{"under", "hand", "south_hand_tile_%x.png", 6, 97, 0};
    static const TypeArt kHandLeft{"side", "hand", nullptr, 0, 0, 0};
    static const TypeArt kHandTop{"top", "hand", nullptr, 0, 0, 0};
    // The right seat reuses the left seat's west picture turned by 180 degrees; the discards below
    // do the same, with an offset that differs by one.
    static const TypeArt kPengRight{"side", "peng", "west_meld_tile_%x.png", 26, 31, 180};
    static const TypeArt kPengUnder{"under", "peng", "south_meld_tile_%x.png", 6, 93, 0};
    static const TypeArt kPengLeft{"side", "peng", "west_meld_tile_%x.png", 26, 31, 0};
    static const TypeArt kPengTop{"top", "peng", "north_meld_tile_%x.png", 4, 58, 0};
    static const TypeArt kOutRight{"side", "out", "west_discard_tile_%x.png", 34, 39, 180};
    static const TypeArt kOutUnder{"under", "out", "south_discard_tile_%x.png", 5, 74, 0};
    static const TypeArt kOutLeft{"side", "out", "west_discard_tile_%x.png", 33, 39, 0};
    // The top seat's discards use the same pictures and offset as the bottom seat's, upright and
    // not turned.
    static const TypeArt kOutTop{"under", "out", "south_discard_tile_%x.png", 5, 74, 0};
    static const TypeArt kKouSide{"side", "kou", nullptr, 0, 0, 0};
    static const TypeArt kKouTop{"top", "kou", nullptr, 0, 0, 0};
    static const TypeArt kKouUnder{"under", "kou", nullptr, 0, 0, 0};
    // The null back side makes backFrameName return its fixed name before it would read backKind.
    static const TypeArt kAction{nullptr, nullptr, "south_hand_tile_%x.png", 6, 97, 0};
    switch (type) {
        case CARD_HAND_RIGHT: return &kHandRight;
        case CARD_HAND_UNDER: return &kHandUnder;
        case CARD_HAND_LEFT: return &kHandLeft;
        case CARD_HAND_TOP: return &kHandTop;
        case CARD_PENG_RIGHT: return &kPengRight;
        case CARD_PENG_UNDER: return &kPengUnder;
        case CARD_PENG_LEFT: return &kPengLeft;
        case CARD_PENG_TOP: return &kPengTop;
        case CARD_OUT_RIGHT: return &kOutRight;
        case CARD_OUT_UNDER: return &kOutUnder;
        case CARD_OUT_LEFT: return &kOutLeft;
        case CARD_OUT_TOP: return &kOutTop;
        case CARD_KOU_SIDE: return &kKouSide;
        case CARD_KOU_TOP: return &kKouTop;
        case CARD_KOU_UNDER: return &kKouUnder;
        case CARD_ACTION: return &kAction;
    }
    // Reached for numbers the enum leaves out, such as 12 or 19; callers have to check for null.
    return nullptr;
}

_CardSpriteType bySeat(int viewSeat, _CardSpriteType right, _CardSpriteType under, _CardSpriteType left,
                       _CardSpriteType top) {
    switch (viewSeat) {
        case 0: return right;
        case 2: return left;
        case 3: return top;
        // Seat 1 and any number outside 0 to 3 end up here, so a bad seat is treated as the bottom
        // one.
        default: return under;
    }
}

}  // namespace

_CardSpriteType handType(int viewSeat) {
    return bySeat(viewSeat, CARD_HAND_RIGHT, CARD_HAND_UNDER, CARD_HAND_LEFT, CARD_HAND_TOP);
}
_CardSpriteType pengType(int viewSeat) {
    return bySeat(viewSeat, CARD_PENG_RIGHT, CARD_PENG_UNDER, CARD_PENG_LEFT, CARD_PENG_TOP);
}
_CardSpriteType outType(int viewSeat) {
    return bySeat(viewSeat, CARD_OUT_RIGHT, CARD_OUT_UNDER, CARD_OUT_LEFT, CARD_OUT_TOP);
}
_CardSpriteType kouType(int viewSeat) {
    // Both side seats share one kind. The order here is right, under, left, top, unlike the enum,
    // where the top kind comes before the under kind.
    return bySeat(viewSeat, CARD_KOU_SIDE, CARD_KOU_UNDER, CARD_KOU_SIDE, CARD_KOU_TOP);
}

bool isValidResType(int resType) { return resType >= kResTypeMin && resType <= kResTypeMax; }

std::string backFrameName(_CardSpriteType type, int resType) {
    const TypeArt* art = artOf(type);
    if (!art) return "";
    if (!art->backSide) return "action_card_back.png";
    std::string name = std::string(art->backSide) + "_" + art->backKind + "card";
    // CARD_PENG_TOP in style 3 becomes "top_pengcard_3.png"; in style 0 the suffix is left out.
    if (isValidResType(resType)) name += "_" + std::to_string(resType);
    return name + ".png";
}

std::string coverBoardFrameName(_CardSpriteType type, int resType) {
    // The test is on the kind and not on the art, so the top seat's discards get no board although
    // they share the bottom seat's pictures.
    if (type != CARD_OUT_UNDER || !isValidResType(resType)) return "";
    return "south_discard_cover_board_" + std::to_string(resType) + ".png";
}

std::string faceFrameName(_CardSpriteType type, uint8_t cardValue) {
    const TypeArt* art = artOf(type);
    if (!art || !art->face) return "";
    // The longest pattern with two hex digits makes 25 characters, so the name fits with room to
    // spare. The value is printed in lower-case hex without padding: 5 gives "5" and 26 gives
    // "1a".
    char name[48];
    std::snprintf(name, sizeof name, art->face, static_cast<unsigned>(cardValue));
    return name;
}

engine::Vec2 faceOffset(_CardSpriteType type) {
    const TypeArt* art = artOf(type);
    return art ? engine::Vec2(art->faceX, art->faceY) : engine::Vec2();
}

float faceRotation(_CardSpriteType type) {
    const TypeArt* art = artOf(type);
    return art ? art->rotation : 0.0f;
}

}  // namespace cardart
