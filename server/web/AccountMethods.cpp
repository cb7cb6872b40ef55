#include "engine/core/Log.h"
#include "server/web/DecimalText.h"
#include "server/web/JsonAnswer.h"
#include "server/web/MethodHandlers.h"
#include "server/web/ServiceMethods.h"

namespace server::web {

namespace {

// Codes of the desktop host stand-in are short; a longer text is not a code.
constexpr size_t kMaxWeChatCodeBytes = 256;

}  // namespace

std::string userLoginWithWX(ServiceContext& context, const SoapRequest& request) {
    const std::string& code = argument(request, "Code");
    if (code.empty() || code.size() > kMaxWeChatCodeBytes) {
        return failureAnswer("微信授权无效，请重新登录");
    }
    // A code seen for the first time makes an account: only so many per peer and minute.
    if (!context.store.accounts().userForWeChatCode(code) && !context.newWeChatAccounts.allow(request.peer)) {
        context.refusals.refused("web: new WeChat account refused for", request.peer,
                                 "more than " + std::to_string(context.newWeChatAccounts.limit()) + " a minute");
        return failureAnswer("注册过于频繁，请稍后再试");
    }
    // Every sign-in issues a fresh password; the one an earlier sign-in gave stops working.
    std::optional<store::IssuedAccount> issued = context.store.accounts().signInWeChat(code, "", 0);
    if (!issued) {
        return failureAnswer("登录失败，请稍后再试");
    }
    ENGINE_LOG_INFO("web: WeChat sign-in of user %u", issued->account.userId);
    return JsonAnswer()
        .beginObject()
        .field("Retcode", 1)
        .field("Messagee", "登录成功")
        .field("UserID", int64_t{issued->account.userId})
        .field("Password", issued->secret)
        .endObject()
        .text();
}

std::string addMobileReg(ServiceContext&, const SoapRequest& request) {
    // The client ignores the answer; the device details are only acknowledged.
    const std::string& userId = argument(request, "userid");
    if (userId != "0" && !parseUserId(userId)) {
        return failureAnswer("用户不存在");
    }
    return successAnswer("");
}

}  // namespace server::web
