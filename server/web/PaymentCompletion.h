#pragma once
// The payment completion of the local stack, standing in for the provider's notice: POST
// <paymentPath>/complete with the form body "prepay_id=<id>&order_secret=<secret>". The secret is
// the one the payer's sandbox page was handed (orderSecretFor), so knowing an order's prepay id
// is not enough to have its cards credited. Answers: 200 {"Retcode":1,"cardnum":N} once per order;
// 403 for a missing or wrong secret, 404 for an unknown or already paid order, both
// {"Retcode":0,"Messagee":reason}, and nothing changes.
#include <optional>
#include <string>
#include <string_view>

#include "server/web/HttpRequest.h"
#include "server/web/HttpResponse.h"
#include "server/web/ServiceContext.h"

namespace server::web {

struct CompletionForm {
    std::string prepayId;
    std::string orderSecret;
};

// The fields of a completion's form body; a missing field is empty.
CompletionForm parseCompletionForm(std::string_view body);

// The secret that completes a pending order, for the payer's sandbox page only; none for an
// unknown or completed order.
std::optional<std::string> orderSecretFor(ServiceContext& context, const std::string& prepayId);

HttpResponse answerPaymentCompletion(ServiceContext& context, const HttpRequest& request, const std::string& peer);

// The payer said no: POST <paymentPath>/cancel with the same form. 200 {"Retcode":1} and the
// order is cancelled for good (a completion after it finds no open order); 403 and 404 as for
// the completion, and nothing changes.
HttpResponse answerPaymentCancel(ServiceContext& context, const HttpRequest& request, const std::string& peer);

}  // namespace server::web
