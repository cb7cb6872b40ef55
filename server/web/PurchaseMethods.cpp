/*
 * Lists the card offers, records an order for one of them and later completes it. weixinPay stores
 * the card count and price in the order itself, so completePurchase works from the stored order
 * and does not consult the offers again. The prepay id returned to the buyer is the key that ties
 * the two steps together.
 */
#include "server/web/PurchaseMethods.h"

#include <limits>

#include "engine/core/Log.h"
#include "server/web/DecimalText.h"
#include "server/web/JsonAnswer.h"
#include "server/web/MethodHandlers.h"
#include "server/web/RandomToken.h"
#include "server/web/ServiceMethods.h"

namespace server::web {

namespace {

// The payment method's answers carry their text in "Message".
std::string payFailure(const std::string& message) {
    return JsonAnswer().beginObject().field("Retcode", 0).field("Message", message).endObject().text();
}

}  // namespace

std::string requestProducts(ServiceContext& context, const SoapRequest&) {
    JsonAnswer answer;
    answer.beginObject().field("Retcode", 1).field("Messagee", "").beginObject("Content").beginArray("Goldstore");
    for (const CardOffer& offer : context.settings.offers) {
        answer.beginObject()
            .field("Subject", std::to_string(offer.roomCards))
            .field("Name", offer.name)
            .field("Gold", offer.priceYuan)
            .endObject();
    }
    return answer.endArray().endObject().endObject().text();
}

std::string weixinPay(ServiceContext& context, const SoapRequest& request) {
    std::optional<uint32_t> userId = parseUserId(argument(request, "userid"));
    // The user id must parse and name an existing account, but no password is asked for here.
    if (!userId || !context.store.accounts().findById(*userId)) {
        return payFailure("用户不存在");
    }
    std::optional<int64_t> price = parseDecimal(argument(request, "price"), 1, std::numeric_limits<int32_t>::max());
    std::optional<int64_t> cards = parseDecimal(argument(request, "cardnum"), 1, std::numeric_limits<int32_t>::max());
    // Only what is on offer can be bought: the price and the cards must name one offer.
    const std::vector<CardOffer>& offers = context.settings.offers;
    // A price or card count that failed to parse stops the loop before its first pass and falls
    // through to the "no such product" answer. When two offers share price and cards, the first
    // one is taken, because the body returns on its first match.
    for (size_t index = 0; price && cards && index < offers.size(); ++index) {
        if (offers[index].priceYuan != *price || offers[index].roomCards != *cards) {
            continue;
        }
        store::PurchaseOrder order;
        order.orderId = "wx" + randomToken();
        order.userId = *userId;
        // The offer is recorded by its position in the configured list, so the number has meaning
        // only against that same ordering.
        order.offerId = static_cast<int64_t>(index);
        order.roomCards = *cards;
        // Prices are offered in yuan and stored in cents: 6 becomes 600. The int32 bound above
        // keeps this 64-bit product from overflowing.
        order.priceCents = *price * 100;
        // randomToken returns an empty string when the crypto library cannot start, which leaves
        // just the two characters "wx". Such an id must not be stored, since it would be the same
        // for each order.
        if (order.orderId.size() <= 2 || !context.store.service().createOrder(order)) {
            return payFailure("下单失败，请稍后再试");
        }
        ENGINE_LOG_INFO("web: order of %lld cards for user %u", static_cast<long long>(*cards), *userId);
        return JsonAnswer()
            .beginObject()
            .field("Retcode", 1)
            .field("Message", "")
            .field("Prepay_id", order.orderId)
            .endObject()
            .text();
    }
    return payFailure("没有这个商品");
}

std::optional<int64_t> completePurchase(ServiceContext& context, const std::string& prepayId) {
    // The order is read before it is completed so that its card count is at hand to return;
    // completeOrder decides whether this call succeeds.
    std::optional<store::PurchaseOrder> order = context.store.service().order(prepayId);
    if (!order || !context.store.service().completeOrder(prepayId)) {
        return std::nullopt;
    }
    return order->roomCards;
}

}  // namespace server::web
