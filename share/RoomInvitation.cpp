/*
 * Builds the title, content, picture and link of a room invitation and hands them to the share
 * function of its target. makeRoomInvitation chooses the link and the title ending by share type,
 * and shareRoomInvitation sends by the type stored in the invitation. A type other than DingTalk
 * or Alipay counts as WeChat.
 */
#include "share/RoomInvitation.h"

#include "app/BuildSettings.h"
#include "app/GameCfg.h"
#include "share/ShareFunctions.h"
#include "share/ShareSession.h"

namespace {

constexpr const char* kRoomLinkPath = "/AKFW?roomid=";

// The option words in the order the content names them, with their texts (Vesho rules only).
struct RuleOption {
    size_t word;
    const char* text;
};
// Word 6 comes before word 5 here, so the texts do not follow the word order: with words 3 and 6
// set the content gets " 缺一门, 连九,".
constexpr RuleOption kOptions[] = {{3, " 缺一门,"}, {4, " 卡子,"}, {6, " 连九,"}, {5, " 大将抹,"}, {7, " 般般高,"}};

bool throughHost(int shareType) { return shareType == kShareTypeDingTalk || shareType == kShareTypeAlipay; }

// "http://host:port" of an address; empty when it has no scheme.
std::string originOf(const std::string& url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos || scheme == 0) return {};
    return url.substr(0, url.find_first_of("/?#", scheme + 3));
}

}  // namespace

std::string deepLinkAddress() {
    std::string address = buildsettings::kDeepLinkUrl;
    if (address.empty()) address = originOf(GameCfg::GetInstance()->getUrl());
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

std::string roomDeepLink(uint32_t roomNumber) { return deepLinkAddress() + kRoomLinkPath + std::to_string(roomNumber); }

RoomInvitation makeRoomInvitation(const ShareSet& texts, uint32_t roomNumber, const InvitationRule& rule,
                                  int shareType) {
    RoomInvitation invitation;
    invitation.shareType = throughHost(shareType) ? shareType : kShareTypeWeChat;
    invitation.title = texts.title + "-" + std::to_string(roomNumber);
    if (!throughHost(shareType)) invitation.title += "(点击入桌)";

    std::string content = texts.detail + std::to_string(rule[1]) + "局,";
    content += rule[0] != 0 ? " Vesho麻将," : " Qelaro麻将,";
    content += rule[2] != 0 ? " 带混自摸胡," : " 点炮胡,";
    if (rule[0] == 1) {
        for (const RuleOption& option : kOptions) {
            if (rule[option.word] != 0) content += option.text;
        }
    }
    invitation.content = content + ",速来大战一场";
    invitation.image = texts.image;
    invitation.url = throughHost(shareType) ? texts.link : roomDeepLink(roomNumber);
    return invitation;
}

void shareRoomInvitation(const RoomInvitation& invitation) {
    const RoomInvitation& i = invitation;
    if (i.shareType == kShareTypeDingTalk) {
        shareLinkToDingTalk(i.title, i.content, i.image, i.url);
    } else if (i.shareType == kShareTypeAlipay) {
        shareLinkToZFB(i.title, i.content, i.image, i.url);
    } else {
        shareInviteFriendFunction(i.title, i.content, i.image, i.url);
    }
}
