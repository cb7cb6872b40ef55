#pragma once
// The texts of a room invitation: the title with the room number, the body listing the room's
// rules as a friend reads them, and the deep link that opens the room.
#include <cstdint>
#include <string>

#include "gametable/TableSession.h"

struct RoomInvitation {
    std::string title;
    std::string body;
    std::string link;
};

// `rule` is the room's eight rule words; share type 2 (DingTalk) and 3 (Alipay) titles carry no
// "(点击入桌)". The link is the share link's address with "/AKFW?roomid=N".
RoomInvitation roomInvitation(const RoomShareTexts& texts, uint32_t tableID, const uint16_t* rule, int shareType);
