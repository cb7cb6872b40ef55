/*
 * Carries a payment through a chain of asynchronous steps: pay posts the sign-in, showOrder parses
 * the answer and puts up the sheet, submit posts the form for the chosen button, and finish ends
 * the order. Each step hands the order's data to the next in arguments and captures, so no member
 * holds a current order. A step that cannot go on ends in fail. Answers and button presses come
 * later, so both first check self_, which expires with the object.
 */
#include "platform/SandboxPayment.h"

#include "engine/core/Log.h"
#include "engine/system/HttpClient.h"
#include "engine/system/HttpRequest.h"
#include "engine/system/HttpResponse.h"
#include "platform/HostEntries.h"
#include "platform/HostNote.h"
#include "platform/SandboxPaymentSheet.h"

namespace platform {
namespace {

constexpr const char* kSandboxPath = "/sandbox";
constexpr auto kTransferTimeout = std::chrono::seconds(15);

// Lets an address with slashes at its end be joined to kSandboxPath without doubling them.
std::string withoutTrailingSlash(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

// What the player is told when the sandbox's page does not come: not there at all (the web
// service runs without its payment sandbox), not answering, or refusing this payer.
const char* pageFailureReason(long status) {
    if (status == 404) return kSandboxClosedReason;
    if (status == 0) return kUnreachableReason;
    return kRefusedReason;
}

}  // namespace

// The text in why goes to the log, so callers build it from fixed words and the status code alone.
void SandboxPayment::fail(const std::string& why, const char* reason) {
    ENGINE_LOG_WARN("host: payment failed: %s", why.c_str());
    hideHostNote();
    showPaymentFailure(reason);
}

void SandboxPayment::post(const std::string& url, const std::string& body, AnswerHandler handler) {
    engine::RefPtr<engine::HttpRequest> request = engine::makeRef<engine::HttpRequest>();
    request->setRequestType(engine::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setHeaders({"Content-Type: application/x-www-form-urlencoded"});
    request->setRequestData(body.data(), body.size());
    request->setTransferTimeout(kTransferTimeout);
    std::weak_ptr<SandboxPayment*> alive = self_;
    request->setResponseCallback([alive, handler = std::move(handler)](engine::HttpClient*, engine::HttpResponse* response) {
        // The handlers capture a bare this, so the check must come before the call. It relies on
        // answers arriving on the thread that destroys the object.
        if (alive.expired()) return;
        Answer answer;
        answer.ok = response->isSucceed();
        answer.status = response->getResponseCode();
        const std::vector<char>* data = response->getResponseData();
        answer.body.assign(data->begin(), data->end());
        handler(answer);
    });
    engine::HttpClient::getInstance()->send(request.get());
}

void SandboxPayment::pay(const std::string& prepayId) {
    // An empty payer source counts as nobody signed in. The password is not tested below, so an
    // empty one is posted as it is.
    std::optional<SandboxPayer> payer = payer_ ? payer_() : std::nullopt;
    if (!payer || payer->paymentUrl.empty() || payer->userId.empty()) {
        fail("nobody is signed in", kNotSignedInReason);
        return;
    }
    const std::string pageUrl = withoutTrailingSlash(payer->paymentUrl) + kSandboxPath;
    ENGINE_LOG_INFO("host: payment sandbox for %s", prepayId.c_str());
    post(pageUrl, formEncode({{"prepay_id", prepayId}, {"userid", payer->userId}, {"pwd", payer->password}}),
         [this, prepayId, pageUrl](const Answer& answer) { showOrder(prepayId, pageUrl, answer); });
}

void SandboxPayment::showOrder(const std::string& prepayId, const std::string& pageUrl, const Answer& answer) {
    if (!answer.ok) {
        fail("the sandbox page answered " + std::to_string(answer.status), pageFailureReason(answer.status));
        return;
    }
    std::optional<SandboxPageForm> form = parseSandboxPage(answer.body);
    if (!form) {
        fail("the sandbox page holds no payment form", kUnusablePageReason);
        return;
    }
    std::weak_ptr<SandboxPayment*> alive = self_;
    // Makes one callback per button, each with its own copies, since they run after this method
    // has returned. The weak pointer covers a sheet that is answered after the object has gone.
    auto decision = [alive, prepayId, form = *form, pageUrl](bool confirm) {
        return [alive, prepayId, form, pageUrl, confirm] {
            if (std::shared_ptr<SandboxPayment*> payment = alive.lock()) (*payment)->submit(prepayId, form, pageUrl, confirm);
        };
    };
    showPaymentSheet({form->item, form->price, form->payer}, decision(true), decision(false));
}

void SandboxPayment::submit(const std::string& prepayId, const SandboxPageForm& form, const std::string& pageUrl,
                            bool confirm) {
    // Both paths passed isLocalPath in parseSandboxPage, so an empty result here means that
    // pageUrl has no scheme or no host.
    const std::string url = urlOnSameHost(pageUrl, confirm ? form.confirmAction : form.cancelAction);
    if (url.empty()) {
        fail("the sandbox page's form goes nowhere", kUnusablePageReason);
        return;
    }
    post(url, formEncode(form.fields), [this, prepayId, confirm](const Answer& answer) { finish(prepayId, confirm, answer); });
}

void SandboxPayment::finish(const std::string& prepayId, bool confirm, const Answer& answer) {
    if (!answer.ok) {
        fail(std::string(confirm ? "the completion" : "the cancellation") + " answered " +
                 std::to_string(answer.status),
             kNotCompletedReason);
        return;
    }
    if (!confirm) {
        ENGINE_LOG_INFO("host: payment cancelled");
        showHostNote(kCancelledNote);
        return;
    }
    ENGINE_LOG_INFO("host: payment completed");
    hideHostNote();
    // The completion entry runs once per order, as one payment notice of a device would.
    if (credited_.insert(prepayId).second) hostEntries().AddWechatGold();
}

}  // namespace platform
