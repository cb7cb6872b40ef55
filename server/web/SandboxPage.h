#pragma once
// The payment sandbox's page: what the payer sees in place of the provider's payment sheet.
// POST <paymentPath>/sandbox with the form "prepay_id=<id>&userid=<id>&pwd=<password>" (the
// payer's stored password, as the record methods take it) answers the order's page: what is
// bought, the price, the payer, and one form holding the prepay id and the order secret whose
// buttons post it to <paymentPath>/complete (confirm) or <paymentPath>/cancel (cancel):
//
//   <form id="sandbox-payment" method="post" action="/pay/complete">
//     <input type="hidden" name="prepay_id" value="..."><input type="hidden" name="order_secret" value="...">
//     <button type="submit" id="confirm">确认支付</button>
//     <button type="submit" id="cancel" formaction="/pay/cancel">取消</button></form>
//   <p id="order-item">10张房卡</p> <p id="order-price">¥6</p> <p id="order-payer">...</p>
//
// 403 when the credentials are not the account's (checked first), 404 when the order is unknown,
// someone else's or no longer open; both pages say so and hold no form. Served only with the
// payment completion (`paymentCompletionHook`).
#include <string>

#include "server/web/HttpRequest.h"
#include "server/web/HttpResponse.h"
#include "server/web/ServiceContext.h"

namespace server::web {

// `payment` is the payment address's path with a trailing slash ("/pay/").
HttpResponse answerSandboxPage(ServiceContext& context, const HttpRequest& request, const std::string& peer,
                               const std::string& payment);

}  // namespace server::web
