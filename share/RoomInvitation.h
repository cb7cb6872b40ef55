#pragma once
// The invitation to a private room, as the table's invite button shares it: the title with the
// room number ("(点击入桌)" added for WeChat, where the link opens the room), the content that
// spells out the rule, and the link: for WeChat the deep link "<deep-link address>/AKFW?roomid=N"
// (the web service's share page, which opens the client on the room), for DingTalk and Alipay
// the room set's own link. Main thread only.
#include <array>
#include <cstdint>
#include <string>

#include "share/ShareSet.h"


// The eight words of a table rule: city type, rounds, play mode, 缺门, 卡子, 大将抹, 连九, 般般高.
using InvitationRule = std::array<uint16_t, 8>;

struct RoomInvitation {
    int shareType = 0;  // kShareTypeWeChat, kShareTypeDingTalk or kShareTypeAlipay (share/ShareSession.h)
    std::string title;
    std::string content;
    std::string image;
    std::string url;
};

// `texts`: the room share set (kind 130).
RoomInvitation makeRoomInvitation(const ShareSet& texts, uint32_t roomNumber, const InvitationRule& rule,
                                  int shareType);
// Shares it to its target (share/ShareFunctions.h).
void shareRoomInvitation(const RoomInvitation& invitation);

// The deep-link address (build setting, else the web service's own) and a room's deep link.
std::string deepLinkAddress();
std::string roomDeepLink(uint32_t roomNumber);
