/*
 * Follows a card purchase through the payment address: the offers are listed, an order returns a
 * prepay id, and a completion credits the cards. Orders go in as SOAP calls and completions as
 * plain form posts, which also need the secret that the server keeps for the order. Balances are
 * read from the store after each step, since an order alone must credit nothing and a paid order
 * must credit once.
 */
#include <gtest/gtest.h>

#include "tests/server/WebTestSupport.h"

using webtest::Json;
using webtest::WebStack;

namespace {

// Price, cards and user id are text so that tests can also send empty, negative or fractional
// values.
webtest::Params payParams(const std::string& price, const std::string& cards, const std::string& userId) {
    return {{"price", price}, {"cardnum", cards}, {"userid", userId}, {"kindid", "1301"}};
}

}  // namespace

TEST(WebPurchase, TheOffersAreListedAtThePaymentAddress) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    // Each offer is a number of cards, a price and a name. In the answer the cards become the text
    // Subject and the price becomes the number Gold: 10 cards for 6 give "10" and 6.
    settings.offers = {{10, 6, "十张"}, {25, 15, "二十五张"}};
    WebStack stack(settings);
    Json json = stack.callJson("new_RequestProducts", {{"typeid", "1301"}, {"release", "2"}}, "/pay");
    EXPECT_EQ(json.retcode(), 1);
    const rapidjson::Value& offers = json.root()["Content"]["Goldstore"];
    ASSERT_TRUE(offers.IsArray());
    ASSERT_EQ(offers.Size(), 2u);
    EXPECT_EQ(Json::textOf(offers[0], "Subject"), "10");
    EXPECT_EQ(Json::textOf(offers[0], "Name"), "十张");
    EXPECT_EQ(Json::intOf(offers[0], "Gold"), 6);
    EXPECT_EQ(Json::textOf(offers[1], "Subject"), "25");
    EXPECT_EQ(Json::intOf(offers[1], "Gold"), 15);
}

TEST(WebPurchase, AnOrderIsPaidOnceThroughTheCompletionWithTheSecretOfThePayersPage) {
    testsupport::TempDir data;
    server::web::WebSettings settings = webtest::testSettings(data.path());
    // The completion address has to be switched on; with the default settings it answers 404.
    settings.paymentCompletionHook = true;
    WebStack stack(settings);
    auto [userId, password] = stack.signIn("wx-buyer");
    Json order = stack.callJson("Weinxinpay", payParams("18", "30", std::to_string(userId)), "/pay");
    ASSERT_EQ(order.retcode(), 1);
    std::string prepayId = Json::textOf(order.root(), "Prepay_id");
    EXPECT_EQ(prepayId.size(), 34u);
    EXPECT_EQ(stack.cardsOf(userId), 10) << "nothing is credited before the payment";
    // An identical second order gets its own id and stays unpaid for now. It supplies a valid but
    // wrong secret for the refusals and is paid at the end.
    Json second = stack.callJson("Weinxinpay", payParams("18", "30", std::to_string(userId)), "/pay");
    const std::string secondId = Json::textOf(second.root(), "Prepay_id");
    EXPECT_NE(secondId, prepayId);

    // Taken straight from the server object; the tests below then send it as a form field.
    std::optional<std::string> secret = stack.web->orderSecret(prepayId);
    ASSERT_TRUE(secret);
    EXPECT_EQ(secret->size(), 32u);
    std::optional<std::string> otherSecret = stack.web->orderSecret(secondId);
    ASSERT_TRUE(otherSecret);
    EXPECT_NE(*otherSecret, *secret);
    // Returns 0 when no response arrives, which matches none of the expected statuses.
    auto complete = [&](const std::string& target, const std::string& body) {
        httplib::Result result = stack.http->Post(target.c_str(), body, "application/x-www-form-urlencoded");
        return result ? result->status : 0;
    };
    struct Refused {
        const char* name;
        std::string target;
        std::string body;
        int status;
    };
    // The third case has the right id and secret but puts them in the query string, so only the
    // form body may supply them. An unknown order gets the same 403 as a wrong secret.
    const Refused refused[] = {
        {"no secret", "/pay/complete", "prepay_id=" + prepayId, 403},
        {"another order's secret", "/pay/complete", "prepay_id=" + prepayId + "&order_secret=" + *otherSecret, 403},
        {"the secret in the address", "/pay/complete?prepay_id=" + prepayId + "&order_secret=" + *secret, "", 403},
        {"an unknown order", "/pay/complete", "prepay_id=wx0&order_secret=" + *secret, 403},
        {"empty", "/pay/complete", "", 403},
    };
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(complete(c.target, c.body), c.status);
        // Checked after each attempt, so a credit that slipped through is pinned to its case.
        EXPECT_EQ(stack.cardsOf(userId), 10);
    }

    httplib::Result paid = stack.http->Post("/pay/complete", "prepay_id=" + prepayId + "&order_secret=" + *secret,
                                            "application/x-www-form-urlencoded");
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 200);
    EXPECT_EQ(Json::intOf(Json(paid->body).root(), "cardnum"), 30);
    EXPECT_EQ(stack.cardsOf(userId), 40);
    // The secret was right a moment ago, but the order is settled: the answer is 404 and the
    // balance stays at 10 + 30 = 40.
    EXPECT_EQ(complete("/pay/complete", "prepay_id=" + prepayId + "&order_secret=" + *secret), 404) << "paid once";
    EXPECT_EQ(stack.cardsOf(userId), 40);
    EXPECT_FALSE(stack.web->orderSecret(prepayId)) << "a paid order has no page to pay it again";

    // The provider's own notice needs no secret.
    EXPECT_EQ(stack.web->completePayment(secondId), 30);
    // The second order adds its 30 cards to the 40 already there.
    EXPECT_EQ(stack.cardsOf(userId), 70);
}

TEST(WebPurchase, OnlyWhatIsOnOfferCanBeOrdered) {
    WebStack stack;
    auto [userId, password] = stack.signIn("wx-buyer");
    const std::string user = std::to_string(userId);
    struct Case {
        const char* name;
        webtest::Params params;
    };
    // Price and cards must match one offer together; 18 for 30 and 6 for 10 are accepted elsewhere
    // in these tests. The fraction 6.5 must not be cut down to the valid 6. The last two cases use
    // a valid offer, so the user is the only reason to refuse.
    const Case cases[] = {
        {"cheaper", payParams("1", "30", user)},
        {"more cards", payParams("18", "300", user)},
        {"no price", payParams("", "30", user)},
        {"negative", payParams("-18", "-30", user)},
        {"fraction", payParams("6.5", "10", user)},
        {"unknown user", payParams("6", "10", "424242")},
        {"no user", payParams("6", "10", "0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json json = stack.callJson("Weinxinpay", c.params, "/pay");
        EXPECT_EQ(json.retcode(), 0);
        EXPECT_FALSE(Json::textOf(json.root(), "Message").empty());
        EXPECT_FALSE(json.root().HasMember("Prepay_id"));
    }
}

TEST(WebPurchase, TheCompletionIsOffUnlessAskedFor) {
    WebStack stack;
    auto [userId, password] = stack.signIn("wx-buyer");
    Json order = stack.callJson("Weinxinpay", payParams("6", "10", std::to_string(userId)), "/pay");
    ASSERT_EQ(order.retcode(), 1);
    const std::string prepayId = Json::textOf(order.root(), "Prepay_id");
    // The id and secret are those of a real open order, so the 404 comes from the switched-off
    // address and not from the 403 checks.
    httplib::Result paid = stack.http->Post(
        "/pay/complete", "prepay_id=" + prepayId + "&order_secret=" + stack.web->orderSecret(prepayId).value_or(""),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(paid);
    EXPECT_EQ(paid->status, 404);
    EXPECT_EQ(stack.cardsOf(userId), 10);
}
