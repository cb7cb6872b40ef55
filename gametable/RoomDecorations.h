#pragma once
// What the live table and the replay both draw of a room: the desk picture of a desk style, the
// two boxes beside the turn clock (room number, rounds) and the rule line over the middle.
#include <string>

namespace engine {
class Label;
class Node;
}  // namespace engine

namespace roomdecor {

// Style 0 "tavu_desk_background_1.jpg" (green), 2 "..._2.jpg" (yellow), any other "..._3.jpg" (blue).
std::string deskBackground(int deskStyle);

// The boxes "roomInfoFrame" and "playCountFrame" with their captions; the two value labels
// ("roomNumberLabel", "playCountLabel") are handed back for their texts.
struct RoomBoxes {
    engine::Label* roomNumber = nullptr;
    engine::Label* playCount = nullptr;
};
RoomBoxes addRoomBoxes(engine::Node* parent, int zOrder);

struct RuleFlags {
    bool vesho = false;
    bool selfDrawn = false;
    bool queMen = false;
    bool kaZi = false;
    bool lianJiu = false;
    bool daJiangMo = false;
    bool banBanGao = false;
};
// "Qelaro·点炮玩法", then each rule that is on.
std::string ruleText(const RuleFlags& flags);
// The frame "wanfaFrame" with the text "wanfaLabel" on it.
void addRuleLine(engine::Node* parent, const std::string& text, int zOrder);

}  // namespace roomdecor
