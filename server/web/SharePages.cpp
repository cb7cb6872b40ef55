/*
 * Builds the HTML answers for the paths of shared links. sharePage picks the builder by path and
 * fetches the one query value it needs. roomSharePage and invitationPage look that value up in the
 * store on each request, so the page follows the current state of the room or account. Texts from
 * settings, accounts and rules pass through htmlEscape before they enter a body.
 */
#include "server/web/SharePages.h"

#include "server/web/DecimalText.h"
#include "server/web/HtmlPage.h"
#include "server/web/InvitationCode.h"

namespace server::web {

namespace {

// Stays below 2^32, so a number accepted by the range check also fits the uint32_t it is cast to.
constexpr int64_t kLargestRoomNumber = 999999999;

// The room invitation's link is the deep-link address with this path and "roomid=N".
constexpr const char* kRoomLinkPath = "/AKFW";
constexpr const char* kGeneralSharePath = "/share/room";
constexpr const char* kInvitationSharePath = "/share/invite";

// The option words in the order the table lists them, with their names.
struct RuleOption {
    // Index into the room's rule words; a nonzero word there switches the option on.
    size_t word;
    const char* name;
};
// Array order is display order, not index order: word 6 comes before word 5. Words 0 to 2 are not
// options and are worded by ruleDescription itself.
constexpr RuleOption kOptions[] = {{3, "缺门"}, {4, "卡子"}, {6, "连九"}, {5, "大将抹"}, {7, "般般高"}};

// The caption goes in unescaped, so pass only literals that are valid HTML. Room 0 gives a link
// that opens the client without a room.
std::string openInAppLink(uint32_t roomNumber, const char* caption) {
    return "<a class=\"button\" id=\"open-in-app\" href=\"" + htmlEscape(appLinkForRoom(roomNumber)) + "\">" +
           caption + "</a>";
}

std::string generalBody(ServiceContext& context) {
    const ShareTexts& texts = context.settings.lobbyShare;
    return "<h1>" + htmlEscape(texts.title) + "</h1><p>" + htmlEscape(texts.detail) + "</p>" +
           openInAppLink(0, "打开游戏");
}

}  // namespace

std::string appLinkForRoom(uint32_t roomNumber) {
    if (roomNumber == 0) return std::string(kAppLinkScheme) + "://open";
    return std::string(kAppLinkScheme) + "://room?roomid=" + std::to_string(roomNumber);
}

// Words {1, 8, 0, 1, 0, 0, 0, 0} give "Vesho麻将", "8局", "点炮胡", "缺门".
std::vector<std::string> ruleDescription(const store::RuleWords& rule) {
    std::vector<std::string> words;
    words.push_back(rule[0] != 0 ? "Vesho麻将" : "Qelaro麻将");
    words.push_back(std::to_string(rule[1]) + "局");
    words.push_back(rule[2] != 0 ? "带混自摸胡" : "点炮胡");
    for (const RuleOption& option : kOptions) {
        if (rule[option.word] != 0) words.push_back(option.name);
    }
    return words;
}

PageAnswer roomSharePage(ServiceContext& context, const std::string& roomIdText) {
    const std::string& title = context.settings.roomShare.title;
    if (roomIdText.empty()) return {200, htmlPage(title, generalBody(context))};
    std::optional<int64_t> number = parseDecimal(roomIdText, 1, kLargestRoomNumber);
    // Text that does not parse and numbers outside 1 to 999999999 end here with 400, before the
    // store is asked.
    if (!number) {
        return {400, htmlPage(title, "<h1>" + htmlEscape(title) + "</h1><p>这个链接里没有有效的房间号。</p>" +
                                         openInAppLink(0, "打开游戏"))};
    }
    const uint32_t roomNumber = static_cast<uint32_t>(*number);
    std::optional<store::Room> room = context.store.rooms().findOpenRoom(roomNumber);
    const std::string numberHtml = "<p class=\"number\" id=\"room-number\">" + std::to_string(roomNumber) + "</p>";
    if (!room) {
        // The number is still shown, but the link gets room 0, so it cannot lead into a room that
        // is gone.
        return {404, htmlPage(title, "<h1>" + htmlEscape(title) + "</h1>" + numberHtml +
                                         "<p id=\"room-closed\">这个房间已经结束或解散了。</p>" +
                                         openInAppLink(0, "打开游戏"))};
    }
    // Stays empty when the owner's account is not found or has no nickname; the invitation line is
    // then left out.
    std::string owner;
    if (std::optional<store::Account> account = context.store.accounts().findById(room->ownerUserId)) {
        owner = account->nickname;
    }
    std::string body = "<h1>" + htmlEscape(title) + "</h1>";
    if (!owner.empty()) body += "<p id=\"room-owner\">" + htmlEscape(owner) + " 邀请你加入房间</p>";
    body += numberHtml + "<ul id=\"room-rules\">";
    for (const std::string& word : ruleDescription(room->rule)) body += "<li>" + htmlEscape(word) + "</li>";
    body += "</ul>" + openInAppLink(roomNumber, "在游戏中打开") +
            "<p class=\"note\">没有自动打开？打开游戏后在大厅点「加入房间」，输入房间号。</p>";
    return {200, htmlPage(title + " - 房间 " + std::to_string(roomNumber), body)};
}

// An empty optional means the path belongs to someone else, unlike a 404 page, which is an answer.
// The query is read only after a path matches.
std::optional<PageAnswer> sharePage(ServiceContext& context, const std::string& path,
                                    const std::function<std::string(const char* name)>& query) {
    if (path == kRoomLinkPath || path == kGeneralSharePath) return roomSharePage(context, query("roomid"));
    if (path == kInvitationSharePath) return invitationPage(context, query("code"));
    return std::nullopt;
}

PageAnswer invitationPage(ServiceContext& context, const std::string& codeText) {
    const std::string& title = context.settings.inviteShare.title;
    std::optional<store::Account> inviter = accountOfInvitationCode(context.store.accounts(), codeText);
    if (!inviter) {
        return {404, htmlPage(title, "<h1>" + htmlEscape(title) + "</h1><p>这个邀请码无效。</p>" +
                                         openInAppLink(0, "打开游戏"))};
    }
    // The code shown is derived from the account found, not echoed from the query text.
    std::string body = "<h1>" + htmlEscape(title) + "</h1><p>邀请码</p><p class=\"number\" id=\"invitation-code\">" +
                       invitationCodeOf(*inviter) + "</p><p>打开游戏，在大厅的「邀请有奖」里输入邀请码，领取房卡奖励。</p>" +
                       openInAppLink(0, "打开游戏");
    return {200, htmlPage(title, body)};
}

}  // namespace server::web
