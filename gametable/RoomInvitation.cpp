/*
 * Puts together the title, body and link of an invitation from the share texts, the table number
 * and the rule words. It works on its arguments alone and keeps no state.
 */
#include "gametable/RoomInvitation.h"

namespace {

// Positions in the rule array, which must hold at least eight words.
enum RuleWord { kCity = 0, kRounds = 1, kPlayMode = 2, kQueMen = 3, kKaZi = 4, kDaJiangMo = 5, kLianJiu = 6, kBanBanGao = 7 };

// The scheme and host of a link ("http://host:port/path" gives "http://host:port").
std::string linkOrigin(const std::string& link) {
    const size_t scheme = link.find("://");
    if (scheme == std::string::npos) return link;
    // The search starts behind "://", whose own slashes would otherwise end the host too early.
    const size_t path = link.find('/', scheme + 3);
    return path == std::string::npos ? link : link.substr(0, path);
}

}  // namespace

RoomInvitation roomInvitation(const RoomShareTexts& texts, uint32_t tableID, const uint16_t* rule, int shareType) {
    RoomInvitation invitation;
    invitation.title = texts.title + "-" + std::to_string(tableID);
    if (shareType != 2 && shareType != 3) invitation.title += "(点击入桌)";

    std::string body = texts.detail + std::to_string(rule[kRounds]) + "局,";
    body += rule[kCity] != 0 ? " Vesho麻将," : " Qelaro麻将,";
    body += rule[kPlayMode] != 0 ? " 带混自摸胡," : " 点炮胡,";
    // The extra rules are listed only for city 1; for city 0 their words are ignored.
    if (rule[kCity] == 1) {
        if (rule[kQueMen] != 0) body += " 缺一门,";
        if (rule[kKaZi] != 0) body += " 卡子,";
        if (rule[kLianJiu] != 0) body += " 连九,";
        if (rule[kDaJiangMo] != 0) body += " 大将抹,";
        if (rule[kBanBanGao] != 0) body += " 般般高,";
    }
    invitation.body = body + ",速来大战一场";
    invitation.link = linkOrigin(texts.link) + "/AKFW?roomid=" + std::to_string(tableID);
    return invitation;
}
