/*
 * Turns a posted form into the completion or the cancelling of a room-card order. Both answers
 * take the same path: parse the form, check the secret against the prepay id, then let the store
 * or completePurchase decide whether the order is still open. The secret being checked is the one
 * orderSecretFor gives out while the order is pending.
 */
#include "server/web/PaymentCompletion.h"

#include "engine/core/Log.h"
#include "server/web/JsonAnswer.h"
#include "server/web/PurchaseMethods.h"

namespace server::web {

namespace {

constexpr const char* kJson = "application/json";

// False for an unknown order as well as for one in another state, so callers cannot tell the two
// apart.
bool pending(ServiceContext& context, const std::string& prepayId) {
    std::optional<store::PurchaseOrder> order = context.store.service().order(prepayId);
    return order && order->state == store::OrderState::Pending;
}

}  // namespace

// A field that was not sent stays empty; an empty secret then fails in matches(), since its length
// 0 is not 32.
CompletionForm parseCompletionForm(std::string_view body) {
    TextPairs fields = parseUrlEncoded(body);
    CompletionForm form;
    if (const std::string* id = findField(fields, "prepay_id")) {
        form.prepayId = *id;
    }
    if (const std::string* secret = findField(fields, "order_secret")) {
        form.orderSecret = *secret;
    }
    return form;
}

// The state is looked up at the moment of the call; the secret itself carries no expiry.
std::optional<std::string> orderSecretFor(ServiceContext& context, const std::string& prepayId) {
    if (!pending(context, prepayId)) {
        return std::nullopt;
    }
    return context.orderSecrets.secretFor(prepayId);
}

HttpResponse answerPaymentCompletion(ServiceContext& context, const HttpRequest& request, const std::string& peer) {
    CompletionForm form = parseCompletionForm(request.body);
    // The secret first, so that a caller without it learns nothing, not even whether the order exists.
    if (!context.orderSecrets.matches(form.prepayId, form.orderSecret)) {
        context.refusals.refused("web: payment completion refused from", peer, "no or wrong order secret");
        return HttpResponse::text(403, failureAnswer("the order secret is missing or wrong"), kJson);
    }
    // No value means nothing was credited, and it is answered with 404 whatever the cause.
    std::optional<int64_t> cards = completePurchase(context, form.prepayId);
    if (!cards) {
        return HttpResponse::text(404, failureAnswer("no such open order"), kJson);
    }
    // The log names the number of cards but neither the prepay id nor the secret.
    ENGINE_LOG_INFO("web: order completed, %lld cards credited", static_cast<long long>(*cards));
    return HttpResponse::text(200, JsonAnswer().beginObject().field("Retcode", 1).field("cardnum", *cards).endObject().text(),
                              kJson);
}

HttpResponse answerPaymentCancel(ServiceContext& context, const HttpRequest& request, const std::string& peer) {
    CompletionForm form = parseCompletionForm(request.body);
    // Cancelling asks for the same secret as completing, so knowing a prepay id is not enough to
    // cancel someone's order.
    if (!context.orderSecrets.matches(form.prepayId, form.orderSecret)) {
        context.refusals.refused("web: payment cancel refused from", peer, "no or wrong order secret");
        return HttpResponse::text(403, failureAnswer("the order secret is missing or wrong"), kJson);
    }
    // The result of cancelOrder decides the answer, so there is no separate state check before it
    // that could be outdated by the time of the change.
    if (!context.store.service().cancelOrder(form.prepayId)) {
        return HttpResponse::text(404, failureAnswer("no such open order"), kJson);
    }
    ENGINE_LOG_INFO("web: order cancelled by its payer");
    return HttpResponse::text(200, JsonAnswer().beginObject().field("Retcode", 1).endObject().text(), kJson);
}

}  // namespace server::web
