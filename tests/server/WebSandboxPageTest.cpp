// The payment sandbox's page as the desktop host uses it: only the payer gets the order's page,
// its form (read with the host's own reader) completes the order once or cancels it for good,
// and nothing of it exists unless the payment completion was asked for.
#include <gtest/gtest.h>

#include "platform/SandboxPageForm.h"
#include "tests/server/WebTestSupport.h"

using webtest::Json;
using webtest::WebStack;

namespace {

// A status of 0 stands for no HTTP response at all, so a lost connection fails whichever status a
// test expects.
struct Answer {
    int status = 0;
    std::string body;
};

class WebSandboxPage : public ::testing::Test {
protected:
    // Static because it runs in the initializer of stack, before the later members exist; it may
    // use only the directory handed in. Without the hook set here the server has no sandbox page
    // to test.
    static server::web::WebSettings withCompletion(const testsupport::TempDir& data) {
        server::web::WebSettings settings = webtest::testSettings(data.path());
        settings.paymentCompletionHook = true;
        return settings;
    }

    // Every test starts with a signed-in payer and one open order for 10 cards at price 6. The
    // assertion on the return code stops a test whose order was refused before its body runs with
    // an unusable prepayId.
    void SetUp() override {
        std::tie(payer, password) = stack.signIn("wx-payer");
        Json order = stack.callJson(
            "Weinxinpay", {{"price", "6"}, {"cardnum", "10"}, {"userid", std::to_string(payer)}, {"kindid", "1301"}}, "/pay");
        ASSERT_EQ(order.retcode(), 1);
        prepayId = Json::textOf(order.root(), "Prepay_id");
    }

    Answer post(const std::string& path, const std::string& body) {
        httplib::Result result = stack.http->Post(path.c_str(), body, "application/x-www-form-urlencoded");
        return result ? Answer{result->status, result->body} : Answer{};
    }
    // All three values are parameters, not taken from the fixture, so a test can pair one player's
    // id with another's password or with an order that does not exist.
    Answer page(uint32_t userId, const std::string& pwd, const std::string& order) {
        return post("/pay/sandbox", platform::formEncode({{"prepay_id", order}, {"userid", std::to_string(userId)}, {"pwd", pwd}}));
    }
    // What the host does with the payer's page: read its form and post it where the button says.
    Answer decide(bool confirm) {
        // The page is fetched anew on each call, so this works only while the order is still open:
        // once paid, the page answers 404 and no form can be read from it.
        Answer shown = page(payer, password, prepayId);
        EXPECT_EQ(shown.status, 200) << shown.body;
        std::optional<platform::SandboxPageForm> form = platform::parseSandboxPage(shown.body);
        if (!form) {
            // ASSERT macros need a function returning void, so the failure is recorded by hand and
            // an empty Answer with status 0 goes back to the caller.
            ADD_FAILURE() << "no payment form in " << shown.body;
            return {};
        }
        // Address and fields are posted exactly as the form gave them, so a page with a wrong
        // action or a missing secret fails here as it would in the host.
        return post(confirm ? form->confirmAction : form->cancelAction, platform::formEncode(form->fields));
    }

    // Must stay declared before stack: members are built in this order and destroyed in reverse,
    // so the directory exists when the settings are made and outlasts the server using it.
    testsupport::TempDir data;
    WebStack stack{withCompletion(data)};
    uint32_t payer = 0;
    std::string password;
    std::string prepayId;
};

TEST_F(WebSandboxPage, ThePayersPageShowsTheOrderAndItsFormCompletesItOnce) {
    Answer shown = page(payer, password, prepayId);
    ASSERT_EQ(shown.status, 200);
    std::optional<platform::SandboxPageForm> form = platform::parseSandboxPage(shown.body);
    ASSERT_TRUE(form) << shown.body;
    EXPECT_EQ(form->item, "10张房卡");
    EXPECT_EQ(form->price, "¥6");
    EXPECT_EQ(form->confirmAction, "/pay/complete");
    EXPECT_EQ(form->cancelAction, "/pay/cancel");
    // Equality also rules out additional fields; the secret on the page must be the one the server
    // holds for this order.
    EXPECT_EQ(form->fields, (platform::FormFields{{"prepay_id", prepayId}, {"order_secret", *stack.web->orderSecret(prepayId)}}));

    Answer paid = decide(true);
    EXPECT_EQ(paid.status, 200) << paid.body;
    // The account holds 10 cards before paying, as the tests that end unpaid show, and the order
    // adds 10, which makes 20.
    EXPECT_EQ(stack.cardsOf(payer), 20);
    // Uses the form read before the payment, since the page is gone by now. The secret is still
    // the right one, so the 404 comes from the order's state, and the balance below must not reach
    // 30.
    EXPECT_EQ(post("/pay/complete", platform::formEncode(form->fields)).status, 404) << "the same completion again";
    EXPECT_EQ(stack.cardsOf(payer), 20);
    EXPECT_EQ(page(payer, password, prepayId).status, 404) << "a paid order has no page";
}

TEST_F(WebSandboxPage, ACancelledOrderCanNoLongerBePaid) {
    Answer shown = page(payer, password, prepayId);
    std::optional<platform::SandboxPageForm> form = platform::parseSandboxPage(shown.body);
    ASSERT_TRUE(form);
    // A wrong secret gets 403 and must leave the order open; had it cancelled anything, decide
    // below would find no page to read.
    EXPECT_EQ(post("/pay/cancel", "prepay_id=" + prepayId + "&order_secret=0").status, 403);
    EXPECT_EQ(decide(false).status, 200);
    // Both posts carry the correct secret from the form saved earlier, so being refused depends on
    // the cancelled state alone.
    EXPECT_EQ(post("/pay/complete", platform::formEncode(form->fields)).status, 404);
    EXPECT_EQ(post("/pay/cancel", platform::formEncode(form->fields)).status, 404);
    EXPECT_EQ(stack.cardsOf(payer), 10);
    EXPECT_EQ(stack.db->service().order(prepayId)->state, webtest::store::OrderState::Cancelled);
}

TEST_F(WebSandboxPage, NobodyButThePayerSeesTheSecret) {
    auto [other, otherPassword] = stack.signIn("wx-other");
    struct Case {
        const char* who;
        Answer answer;
        int status;
    };
    // The answers are fetched while this table is built, before any check runs. A password that
    // does not fit the user id gives 403. A valid login asking for an order of someone else gives
    // 404, the same status as an order that does not exist.
    const Case cases[] = {
        {"a wrong password", page(payer, password + "0", prepayId), 403},
        {"no password", page(payer, "", prepayId), 403},
        {"someone else's password", page(payer, otherPassword, prepayId), 403},
        {"another player", page(other, otherPassword, prepayId), 404},
        {"an unknown order", page(payer, password, "wx00000000000000000000000000000000"), 404},
    };
    // Taken straight from the server, so the search below looks for the real secret and covers
    // pages that have no form.
    const std::string secret = *stack.web->orderSecret(prepayId);
    for (const Case& c : cases) {
        EXPECT_EQ(c.answer.status, c.status) << c.who;
        EXPECT_EQ(c.answer.body.find(secret), std::string::npos) << c.who;
        EXPECT_FALSE(platform::parseSandboxPage(c.answer.body)) << c.who;
    }
    EXPECT_EQ(stack.cardsOf(payer), 10);
}

// A plain TEST with its own stack, because the WebSandboxPage fixture would switch the payment
// completion on before the body runs.
TEST(WebSandboxPageOff, WithoutThePaymentCompletionThereIsNoSandbox) {
    WebStack stack;
    auto [payer, password] = stack.signIn("wx-payer");
    httplib::Result result = stack.http->Post(
        "/pay/sandbox", platform::formEncode({{"prepay_id", "wx0"}, {"userid", std::to_string(payer)}, {"pwd", password}}),
        "application/x-www-form-urlencoded");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
}

}  // namespace
