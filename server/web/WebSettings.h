#pragma once
// Settings of the web service. The defaults match the client configuration the build generates
// (namespace, paths, service credentials), so a client built with its defaults talks to a stack
// started with these.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "server/limits/ConnectionCaps.h"

namespace server::web {

// The SOAP header credentials the client sends in every request. One place for the defaults;
// they are never logged.
constexpr const char* kDefaultServiceUser = "tavuansoap";
constexpr const char* kDefaultServicePassword = "local-stack-key";
constexpr const char* kDefaultNamespace = "http://tavuan.local/";

// Announcement shown on the entry screen: none, a text, or a web page.
struct LoginNotice {
    enum class Kind { None = 0, Text = 1, Url = 2 };
    Kind kind = Kind::Text;
    std::string text = "欢迎来到Tavuan麻将！";
    std::string url;
};

// Share texts; an empty picture or link takes the service's own address.
struct ShareTexts {
    std::string title;
    std::string detail;
    std::string img;
    std::string url;
};

// Who sells room cards, as the purchase screen shows it.
struct CardSellerInfo {
    std::string weixin = "购买房卡请联系代理微信：tavuan-agent";
    std::string buyCardRed = "tavuan-agent";
    std::string collect = "招募代理请联系客服";
    std::string collectRed = "客服";
    std::string tel = "客服电话：400-000-0000";
};

struct CardOffer {
    int64_t roomCards = 0;
    int64_t priceYuan = 0;
    std::string name;
};

// Room cards of the invitation programme. The four rewards and the maximum are also what the
// invitation screen lists.
struct InvitationRewards {
    bool enabled = true;             // the lobby shows the invitation button
    int64_t inviteeCards = 3;        // the new player, when binding an inviter's code
    int64_t inviterBindCards = 2;    // the inviter, for each friend who bound
    int64_t inviterPlayedCards = 5;  // the inviter, for each friend who has played a round
    int64_t inviterBonusCards = 10;  // the inviter, once, when maxFriends friends have played
    int64_t maxFriends = 10;         // friends an inviter is rewarded for
};

struct WebSettings {
    // Head pictures and voice clips live below this folder.
    std::filesystem::path dataDir;

    std::string serviceUser = kDefaultServiceUser;
    std::string servicePassword = kDefaultServicePassword;
    std::string soapNamespace = kDefaultNamespace;

    std::string servicePath = "/soap";
    std::string paymentPath = "/pay";
    std::string headPath = "/head/";
    std::string voicePath = "/voice/";

    // The address clients reach this service at (the WSDL's, the voice links' and the share
    // links' base); empty: http://host:port of the listening socket.
    std::string publicBaseUrl;

    // Record times are written in this offset from UTC; none: the machine's local time.
    std::optional<int> utcOffsetMinutes;

    LoginNotice notice;
    ShareTexts roomShare{"Tavuan麻将", "好友房间，", "", ""};
    ShareTexts lobbyShare{"Tavuan麻将", "私人房间，好友约局，随时开战！", "", ""};
    ShareTexts inviteShare{"Tavuan麻将邀请你来打牌", "输入我的邀请码 %CODE% 领取房卡奖励", "", ""};
    CardSellerInfo seller;
    std::vector<CardOffer> offers{{10, 6, "10张房卡"}, {30, 18, "30张房卡"}, {100, 50, "100张房卡"}};
    InvitationRewards invitation;

    // The local stack has no payment provider. When on (never by default: it hands out room
    // cards for nothing), POST <paymentPath>/complete with the order's prepay id and its order
    // secret, which only the payer's sandbox page shows, stands in for the provider's notice.
    bool paymentCompletionHook = false;
    // Key of the order secrets, 64 hexadecimal characters; empty: a fresh random key per start
    // (sandbox pages opened before a restart then need opening again).
    std::string orderSecretKey;

    // Largest request body accepted; larger ones are refused before they are parsed.
    size_t maxBodyBytes = 1 << 20;
    // Open connections per peer address and in total; a connection over a cap gets a 503.
    limits::ConnectionLimits connections;
    // A connection waits this long for a request to begin; a begun request (and its answer)
    // must have travelled within the deadline.
    std::chrono::milliseconds idleTimeout{5000};
    std::chrono::milliseconds requestDeadline{15000};
    unsigned workerThreads = 0;  // handler threads; 0: one per core

    // The head picture sizes the client asks for; only these are made.
    std::vector<int> headPictureSizes{64, 96};

    // Voice clips: the largest clip, the uploads one account may make per minute, and the bytes
    // kept on disk before the oldest clips expire.
    size_t maxVoiceClipBytes = 256 * 1024;
    int voiceUploadsPerAccountPerMinute = 20;
    uint64_t voiceQuotaBytes = 64ull << 20;

    // New accounts the WeChat sign-in makes for one peer address per minute.
    int newWeChatAccountsPerPeerPerMinute = 10;
};

}  // namespace server::web
