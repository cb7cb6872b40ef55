/*
 * Answers the login notice, share text, bind mode and seller contact calls by turning configured
 * settings into JSON. Each handler reads the settings through the shared context and changes
 * nothing, so no order of calls matters. Of the four, getShareInfo alone looks at the request.
 */
#include "server/web/JsonAnswer.h"
#include "server/web/MethodHandlers.h"
#include "server/web/ServiceMethods.h"
#include "server/web/ShareAnswer.h"

namespace server::web {

std::string getLoginNotice(ServiceContext& context, const SoapRequest&) {
    const LoginNotice& notice = context.settings.notice;
    JsonAnswer answer;
    // Isshow carries the numeric value of the notice kind, so renumbering that enum changes what
    // goes out on the wire. A kind other than Text or Url sends this number with no Notice or Url
    // beside it.
    answer.beginObject().field("Retcode", 1).field("Isshow", static_cast<int64_t>(notice.kind));
    if (notice.kind == LoginNotice::Kind::Text) {
        answer.field("Notice", notice.text);
    } else if (notice.kind == LoginNotice::Kind::Url) {
        answer.field("Url", notice.url);
    }
    return answer.endObject().text();
}

std::string getShareInfo(ServiceContext& context, const SoapRequest& request) {
    // The kind is compared as text, so "0130" does not match "130". A missing argument reads as
    // empty and ends in the failure answer below.
    const std::string& kind = argument(request, "kindid");
    if (kind == "130") {
        const ShareTexts& room = context.settings.roomShare;
        return shareAnswer(context, room, room.detail, context.addressOr(room.url, "/share/room"));
    }
    if (kind == "1301") {
        const ShareTexts& lobby = context.settings.lobbyShare;
        return shareAnswer(context, lobby, lobby.detail, context.addressOr(lobby.url, "/share/room"));
    }
    return failureAnswer("没有该游戏的分享信息");
}

std::string getBindMode(ServiceContext& context, const SoapRequest&) {
    return JsonAnswer()
        .beginObject()
        .field("Retcode", 1)
        .flag("Content", context.settings.invitation.enabled)
        .endObject()
        .text();
}

std::string getLinkInfo(ServiceContext& context, const SoapRequest&) {
    const CardSellerInfo& seller = context.settings.seller;
    return JsonAnswer()
        .beginObject()
        .field("Retcode", 1)
        .field("weixin", seller.weixin)
        .field("BuyCardRed", seller.buyCardRed)
        .field("Collect", seller.collect)
        .field("CollectRed", seller.collectRed)
        .field("tel", seller.tel)
        .endObject()
        .text();
}

}  // namespace server::web
