/*
 * Renders the simulated payment page for one order. The payer's credentials are verified first,
 * then the order and its secret are looked up, and both are embedded in a form that posts to the
 * completion or cancel address. Nothing is paid or changed here; the page only prepares that next
 * request.
 */
#include "server/web/SandboxPage.h"

#include <cstdio>

#include "server/web/DecimalText.h"
#include "server/web/HtmlPage.h"
#include "server/web/PaymentCompletion.h"
#include "server/web/UrlEncoded.h"

namespace server::web {

namespace {

constexpr const char* kTitle = "微信支付 · 沙箱";

// A missing field reads as an empty string, so the checks below treat absent and blank alike.
std::string field(const TextPairs& fields, const char* name) {
    const std::string* value = findField(fields, name);
    return value != nullptr ? *value : std::string();
}

std::string yuan(int64_t cents) {
    char text[32];
    if (cents % 100 == 0) {
        std::snprintf(text, sizeof text, "¥%lld", static_cast<long long>(cents / 100));
    } else {
        std::snprintf(text, sizeof text, "¥%lld.%02lld", static_cast<long long>(cents / 100),
                      static_cast<long long>(cents % 100));
    }
    return text;
}

// The reason goes into the markup unescaped, so pass fixed text here and never request data.
HttpResponse refusal(int status, const char* why) {
    return HttpResponse::text(status, htmlPage(kTitle, std::string("<h1>") + kTitle + "</h1><p id=\"refused\">" + why + "</p>"),
                              kHtmlContentType);
}

// The value is escaped because it sits inside a quoted attribute; the name is not, and must be a
// literal.
std::string hiddenInput(const char* name, const std::string& value) {
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + htmlEscape(value) + "\">";
}

}  // namespace

HttpResponse answerSandboxPage(ServiceContext& context, const HttpRequest& request, const std::string& peer,
                               const std::string& payment) {
    const TextPairs form = parseUrlEncoded(request.body);
    std::optional<uint32_t> payer = parseUserId(field(form, "userid"));
    const std::string password = field(form, "pwd");
    if (!payer || password.empty() || !context.store.accounts().verifySecret(*payer, password)) {
        context.refusals.refused("web: sandbox page refused to", peer, "not the payer's credentials");
        return refusal(403, "付款人验证失败。");
    }
    const std::string prepayId = field(form, "prepay_id");
    std::optional<store::PurchaseOrder> order = context.store.service().order(prepayId);
    std::optional<std::string> secret = orderSecretFor(context, prepayId);
    // An order belonging to another payer gets the same answer as an unknown one, so the page does
    // not confirm that it exists.
    if (!order || order->userId != *payer || !secret) return refusal(404, "没有这笔待支付的订单。");

    std::string nickname;
    // If the account cannot be read, the page is still served with an empty name.
    if (std::optional<store::Account> account = context.store.accounts().findById(*payer)) nickname = account->nickname;
    std::string body = std::string("<h1>") + kTitle + "</h1>";
    body += "<p id=\"order-item\">" + std::to_string(order->roomCards) + "张房卡</p>";
    body += "<p class=\"number\" id=\"order-price\">" + yuan(order->priceCents) + "</p>";
    body += "<p id=\"order-payer\">" + htmlEscape(nickname) + "</p>";
    body += "<form id=\"sandbox-payment\" method=\"post\" action=\"" + htmlEscape(payment + "complete") + "\">";
    body += hiddenInput("prepay_id", prepayId) + hiddenInput("order_secret", *secret);
    body += "<button type=\"submit\" id=\"confirm\">确认支付</button>";
    // The formaction overrides the form's own action, so cancelling posts the same two hidden
    // fields to a different path.
    body += "<button type=\"submit\" id=\"cancel\" class=\"secondary\" formaction=\"" + htmlEscape(payment + "cancel") +
            "\">取消</button></form>";
    body += "<p class=\"note\">本地服务的模拟支付，不会真的扣款。</p>";
    return HttpResponse::text(200, htmlPage(kTitle, body), kHtmlContentType);
}

}  // namespace server::web
