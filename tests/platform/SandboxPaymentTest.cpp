// Payments on the desktop: the sandbox page read as a browser reads it, and the host's payment
// from the page through the sheet to the completion entry, against a loopback peer that plays
// the payment sandbox.
#include <gtest/gtest.h>

#include <regex>

#include "app/AppData.h"
#include "app/HostEntryHandlers.h"
#include "engine/render/Presentation.h"
#include "engine/ui/Text.h"
#include "platform/HostNote.h"
#include "platform/SandboxPageForm.h"
#include "platform/SandboxPayment.h"
#include "platform/SandboxPaymentSheet.h"
#include "tests/engine/WidgetTestSupport.h"
#include "tests/services/ServiceTestSupport.h"

namespace {

using platform::parseSandboxPage;

// Checks sandbox payments in two layers. The form tests give this page, and altered copies of it,
// to the parser and check the form encoding and target URLs without a network. The payment tests
// run SandboxPayment against a loopback peer: it fetches the page as the payer, shows the sheet,
// posts the form's fields to the confirm or cancel path, and on success adds the announced cards
// through the host entries. Fixture members decide how the peer answers, so a test sets them
// before it pays.
const char* const kPage = R"(<!DOCTYPE html><html><body><main>
<form id="sandbox-payment" method="post" action="/pay/complete">
<input type="hidden" name="prepay_id" value="wx0123">
<input type='hidden' name=order_secret value="a&amp;b">
<p id="order-item">10张房卡</p><p id="order-price">&#165;6</p><p id="order-payer">&lt;阿强&gt;</p>
<button type="submit" id="confirm">确认支付</button>
<button type="submit" id="cancel" class="secondary" formaction="/pay/cancel">取消</button>
</form></main></body></html>)";

TEST(SandboxPageForm, ThePaymentFormIsReadAsABrowserWould) {
    std::optional<platform::SandboxPageForm> form = parseSandboxPage(kPage);
    ASSERT_TRUE(form);
    EXPECT_EQ(form->confirmAction, "/pay/complete");
    EXPECT_EQ(form->cancelAction, "/pay/cancel");
    // The second input has single quotes and an unquoted name, and both forms must be accepted.
    // Its value is decoded from "a&amp;b" to "a&b", since that is what the server expects back.
    EXPECT_EQ(form->fields, (platform::FormFields{{"prepay_id", "wx0123"}, {"order_secret", "a&b"}}));
    EXPECT_EQ(form->item, "10张房卡");
    EXPECT_EQ(form->price, "&#165;6") << "only entities below 128 are decoded";
    EXPECT_EQ(form->payer, "<阿强>");
    // The ampersand inside the secret has to be escaped, or the server would read "b" as a field
    // of its own.
    EXPECT_EQ(platform::formEncode(form->fields), "prepay_id=wx0123&order_secret=a%26b");
    // Text is escaped byte by byte in UTF-8, so one Chinese character becomes three escapes, and a
    // space becomes %20 and not a plus sign.
    EXPECT_EQ(platform::formEncode({{"n", "码 +/="}}), "n=%E7%A0%81%20%2B%2F%3D");
}

TEST(SandboxPageForm, PagesThatDoNotSayWhereToPostAreUnusable) {
    const std::string page = kPage;
    // Replaces the first match only. The text must occur in the page: if it did not, replace would
    // throw for a position past the end.
    auto with = [&page](const std::string& from, const std::string& to) {
        std::string changed = page;
        changed.replace(changed.find(from), from.size(), to);
        return changed;
    };
    // Besides empty and foreign pages, these break one need at a time: the form's id, a confirm
    // path on the page's own host, a cancel path and the hidden fields. The dots in the regular
    // expression match either kind of quote, so both inputs lose their hidden type.
    const std::string unusable[] = {
        "",
        "<html><body>no form</body></html>",
        with("id=\"sandbox-payment\"", "id=\"other\""),
        with("action=\"/pay/complete\"", "action=\"http://elsewhere.example/steal\""),
        with("action=\"/pay/complete\"", "action=\"//elsewhere.example/steal\""),
        with("formaction=\"/pay/cancel\"", ""),
        std::regex_replace(page, std::regex("type=.hidden."), "type=\"text\""),
        page.substr(0, page.find("<input")),
    };
    for (const std::string& html : unusable) {
        EXPECT_FALSE(parseSandboxPage(html)) << html;
    }
}

TEST(SandboxPageForm, FormsPostOnlyToThePagesOwnHost) {
    using platform::urlOnSameHost;
    // The scheme, host and port come from the page's address and its own path is dropped, so
    // "/pay/sandbox" does not show up in the result. An empty string means there is no usable
    // target.
    EXPECT_EQ(urlOnSameHost("http://127.0.0.1:7610/pay/sandbox", "/pay/complete"), "http://127.0.0.1:7610/pay/complete");
    EXPECT_EQ(urlOnSameHost("http://127.0.0.1:7610", "/pay/cancel"), "http://127.0.0.1:7610/pay/cancel");
    // A path that starts with two slashes names another host under the URL rules, so a check for
    // one leading slash would not be enough.
    EXPECT_EQ(urlOnSameHost("http://127.0.0.1:7610/pay", "//evil/x"), "");
    EXPECT_EQ(urlOnSameHost("http://127.0.0.1:7610/pay", "pay/complete"), "");
    EXPECT_EQ(urlOnSameHost("not a url", "/pay/complete"), "");
}

// The payment sandbox as the host meets it; every request is recorded.
class SandboxPaymentTest : public widgettest::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        // Drops work an earlier test left in the queue, which would otherwise run in the middle of
        // this one.
        engine::MainThreadQueue::instance().discardPending();
        installHostEntryHandlers();
        // A known start for the card checks: 4 becomes 14 after a completed payment of 10 and
        // stays 4 after any other outcome.
        AppData::GetInstance()->getUserData()->lRoomCard = 4;
    }
    void TearDown() override {
        // The entries are taken away before the queue is emptied, and both happen before the base
        // class tears down its part.
        platform::setHostEntries(nullptr);
        engine::MainThreadQueue::instance().discardPending();
        SceneTest::TearDown();
    }

    // These are the credentials the peer checks for, at the address where the peer is listening.
    platform::SandboxPayer payer() const { return {peer.url("/pay"), "1001", "secret-of-1001"}; }

    // Looked up anew on each call, because the payment takes its sheet out of the scene and a kept
    // pointer would dangle. Null means that no sheet is there.
    engine::Node* sheet() const { return scene->getChildByName(platform::kPaymentSheetName); }
    bool waitForSheet() {
        // Being in the scene is not enough: press() taps a position on the screen, so the sheet
        // has to be visible as well.
        return servicetest::drainUntil([this] { return sheet() != nullptr && sheet()->isVisible(); });
    }
    // Taps the middle of the button, so the press takes the same input path as a player's touch.
    // It needs a sheet in the scene, so call waitForSheet() first. A missing button ends only this
    // helper, not the test that called it.
    void press(const char* name) {
        engine::Node* button = sheet()->findDescendantByName(name);
        ASSERT_NE(button, nullptr) << name;
        const engine::Rect box = button->getWorldBoundingBox();
        tap(box.getMidX(), box.getMidY());
    }
    std::string note() const {
        auto* label = dynamic_cast<engine::Label*>(scene->getChildByName(platform::kHostNoteName));
        // No label reads as an empty text, so comparing with "" also checks that the note is gone.
        return label != nullptr ? label->getString() : std::string();
    }
    size_t posted(const std::string& path) {
        size_t count = 0;
        // Counts what arrived, whatever the peer answered, so refused posts are included.
        for (const servicetest::ReceivedRequest& request : peer.received()) count += request.path == path ? 1 : 0;
        return count;
    }
    bool waitForNote(const std::string& text) {
        return servicetest::drainUntil([&] {
            // Each poll also runs a frame, so the scene moves on while the test waits.
            director()->stepFrames(1);
            return note() == text;
        });
    }
    std::string failureReason() const {
        engine::Node* failure = scene->getChildByName(platform::kPaymentFailureName);
        // The sheet or its text may not exist yet while a test is polling. Either case gives an
        // empty string and not a null access.
        auto* reason = failure ? dynamic_cast<engine::ui::Text*>(failure->findDescendantByName(platform::kPaymentFailureReasonName))
                               : nullptr;
        return reason != nullptr ? reason->getString() : std::string();
    }
    bool waitForFailure(const std::string& reason) {
        return servicetest::drainUntil([&] {
            director()->stepFrames(1);
            return failureReason() == reason;
        });
    }

    // The peer's handler reads these three through this. They are declared before the peer, so
    // they are built before it and destroyed after it.
    std::string page = kPage;
    int completionStatus = 200;
    bool sandboxOpen = true;
    servicetest::LoopbackPeer peer{[this](const httplib::Request& request, httplib::Response& response) {
        if (request.path == "/pay/sandbox" && !sandboxOpen) {
            response.status = 404;  // a web service without its payment sandbox
        } else if (request.path == "/pay/sandbox") {
            // All three values must match before the page is served. A wrong password gets 403,
            // which the host has to report as a refusal.
            const bool payer = request.get_param_value("userid") == "1001" &&
                               request.get_param_value("pwd") == "secret-of-1001" &&
                               request.get_param_value("prepay_id") == "wx0123";
            response.status = payer ? 200 : 403;
            response.set_content(payer ? page : "<p>not yours</p>", "text/html");
        } else if (request.path == "/pay/complete" || request.path == "/pay/cancel") {
            // Holds only if the host decoded the entity in the page and then escaped the ampersand
            // in its post, so it tests both steps together.
            const bool secret = request.get_param_value("order_secret") == "a&b";
            response.status = secret ? completionStatus : 403;
            // The body reads like a success even when the status is 403 or 404, so the host has to
            // go by the status before it adds cards.
            response.set_content("{\"Retcode\":1,\"cardnum\":10}", "application/json");
        } else {
            response.status = 404;
        }
    }};
};

TEST_F(SandboxPaymentTest, AConfirmedPaymentCallsTheCompletionEntryOnce) {
    // The completion entry adds the amount announced beforehand, so this has to come before the
    // payment: 4 + 10 = 14.
    AppData::GetInstance()->SetChargeAddRoomCard(10);
    platform::SandboxPayment payment([this] { return payer(); });
    payment.pay("wx0123");
    ASSERT_TRUE(waitForSheet());
    EXPECT_EQ(dynamic_cast<engine::ui::Text*>(sheet()->findDescendantByName("HostPayItem"))->getString(), "10张房卡");
    press(platform::kPaymentConfirmName);
    // The sheet must still be in the scene here, since press() looks it up again. The later count
    // of zero cancel posts shows that the tap had no effect.
    press(platform::kPaymentCancelName);  // too late: the sheet has decided
    // The cards arrive and the host's sheet and note go: the client tells the player.
    ASSERT_TRUE(servicetest::drainUntil([] {
        director()->stepFrames(1);
        return AppData::GetInstance()->getUserData()->lRoomCard == 14;
    }));
    EXPECT_EQ(sheet(), nullptr);
    EXPECT_EQ(note(), "");
    EXPECT_EQ(posted("/pay/complete"), 1u);
    EXPECT_EQ(posted("/pay/cancel"), 0u);
    EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 14);

    // The same order paid again (a second notice) never reaches the entry a second time.
    AppData::GetInstance()->SetChargeAddRoomCard(10);
    // Uses the same payment object, which has to remember the finished order. The 10 cards were
    // announced again, so a second call of the entry would show as 24.
    payment.pay("wx0123");
    ASSERT_TRUE(waitForSheet());
    press(platform::kPaymentConfirmName);
    ASSERT_TRUE(servicetest::drainUntil([this] { return posted("/pay/complete") == 2; }));
    // The condition never holds, so this simply keeps draining for 50 ms. The peer counts the post
    // before the host has handled its answer, and a wrong second call would come in that time.
    servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(50));
    EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 14);
}

TEST_F(SandboxPaymentTest, CancelledRefusedAndUnusablePaymentsChangeNothing) {
    // A null button means that no sheet is awaited. Each case sets either a note or a reason, and
    // the null one is not checked.
    struct Case {
        const char* what;
        const char* button;
        std::string page;
        int completionStatus;
        bool sandboxOpen;
        std::optional<platform::SandboxPayer> payer;
        const char* note;    // a cancel is noted
        const char* reason;  // a failure is told on the failure sheet
    };
    // The right user with a wrong password, which the peer answers with 403.
    const platform::SandboxPayer other{peer.url("/pay"), "1001", "a guess"};
    const Case cases[] = {
        {"cancelled", platform::kPaymentCancelName, kPage, 200, true, payer(), platform::kCancelledNote, nullptr},
        {"completion refused", platform::kPaymentConfirmName, kPage, 404, true, payer(), nullptr,
         platform::kNotCompletedReason},
        {"not the payer", nullptr, kPage, 200, true, other, nullptr, platform::kRefusedReason},
        {"nobody signed in", nullptr, kPage, 200, true, std::nullopt, nullptr, platform::kNotSignedInReason},
        {"page without a form", nullptr, "<html></html>", 200, true, payer(), nullptr, platform::kUnusablePageReason},
        {"no sandbox", nullptr, kPage, 200, false, payer(), nullptr, platform::kSandboxClosedReason},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        page = c.page;
        completionStatus = c.completionStatus;
        sandboxOpen = c.sandboxOpen;
        // Announced for every case, so that a payment completed by mistake would show as 14 cards
        // and not go unnoticed.
        AppData::GetInstance()->SetChargeAddRoomCard(10);
        // A new object for each case, because all of them use the same order number and a payment
        // remembers orders. The lambda may refer to c, since the object ends with the same pass.
        platform::SandboxPayment payment([&c] { return c.payer; });
        payment.pay("wx0123");
        if (c.button != nullptr) {
            ASSERT_TRUE(waitForSheet());
            press(c.button);
        }
        if (c.note != nullptr) {
            EXPECT_TRUE(waitForNote(c.note)) << note();
        }
        if (c.reason != nullptr) {
            ASSERT_TRUE(waitForFailure(c.reason)) << failureReason();
            // The player closes it; nothing else is left over the screen.
            engine::Node* ok = scene->getChildByName(platform::kPaymentFailureName)->findDescendantByName(platform::kPaymentFailureOkName);
            ASSERT_NE(ok, nullptr);
            const engine::Rect box = ok->getWorldBoundingBox();
            // Closed by a tap on its own button, so that the next case starts with no failure
            // sheet in the scene.
            tap(box.getMidX(), box.getMidY());
            director()->stepFrames(2);
            EXPECT_EQ(scene->getChildByName(platform::kPaymentFailureName), nullptr);
        }
        EXPECT_EQ(AppData::GetInstance()->getUserData()->lRoomCard, 4);
        // Removes the cancel note, which would otherwise remain over the cases that follow.
        platform::hideHostNote();
    }
}

TEST_F(SandboxPaymentTest, AnswersAfterTheHostHasGoneAreDropped) {
    {
        // The inner scope destroys the payment right after its request is issued. Nothing drains
        // the queue in between, so no answer can be handled while the object exists.
        platform::SandboxPayment payment([this] { return payer(); });
        payment.pay("wx0123");
    }
    ASSERT_TRUE(servicetest::drainUntil([this] { return posted("/pay/sandbox") == 1; }));
    // The request has reached the peer by now. These 100 ms let its answer come back and be
    // dropped, where a callback into the destroyed object or a new sheet would show.
    servicetest::drainUntil([] { return false; }, std::chrono::milliseconds(100));
    EXPECT_EQ(sheet(), nullptr);
}

}  // namespace
