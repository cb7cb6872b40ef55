#pragma once
// How the desktop host completes a WeChat payment ("Pay" with ["2", "1", prepay id]): it opens
// the payment sandbox's page of the order, signed in as the payer (POST <payment URL>/sandbox
// with the prepay id, the payer's user id and stored password), shows the order on the payment
// sheet (SandboxPaymentSheet.h), and submits the page's form as a browser would: confirming
// posts it to the completion address, cancelling to the cancel address. Only a confirmed and
// completed order calls the host's completion entry (WXPayEntryActivity AddWechatGold), once
// per order whatever comes back later, and takes the host's note away: the client tells the
// player about the cards. A cancelled payment is told with a note; a failed one with the failure
// sheet and its reason (a sandbox that is not open says how to open it). Neither changes
// anything in the client. Logged as "host: payment ..." (never the order secret or the
// password). Main thread only; answers arrive through the engine's HTTP client.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "platform/SandboxPageForm.h"

namespace platform {

struct SandboxPayer {
    std::string paymentUrl;  // the payment service's address, e.g. "http://127.0.0.1:7610/pay"
    std::string userId;
    std::string password;
};
// Who is signed in now; none before sign-in.
using SandboxPayerSource = std::function<std::optional<SandboxPayer>()>;

constexpr const char* kCancelledNote = "支付已取消";
// The failure sheet's reasons.
constexpr const char* kNotSignedInReason = "请先登录，再购买房卡。";
constexpr const char* kSandboxClosedReason =
    "本机的支付沙箱没有开启。\n以 --payment-completion on 启动 tavuan-server 后再试。";
constexpr const char* kUnreachableReason = "连接不上支付服务，请稍后再试。";
constexpr const char* kRefusedReason = "支付服务拒绝了这笔订单，房卡没有到账。";
constexpr const char* kUnusablePageReason = "支付页面无法识别，房卡没有到账。";
constexpr const char* kNotCompletedReason = "订单没有完成，房卡没有到账，请稍后再试。";

class SandboxPayment {
public:
    explicit SandboxPayment(SandboxPayerSource payer) : payer_(std::move(payer)) {}

    void pay(const std::string& prepayId);

private:
    struct Answer {
        bool ok = false;
        long status = 0;
        std::string body;
    };
    using AnswerHandler = std::function<void(const Answer&)>;

    void post(const std::string& url, const std::string& body, AnswerHandler handler);
    void showOrder(const std::string& prepayId, const std::string& pageUrl, const Answer& answer);
    void submit(const std::string& prepayId, const SandboxPageForm& form, const std::string& pageUrl, bool confirm);
    void finish(const std::string& prepayId, bool confirm, const Answer& answer);
    // Logs `why` and shows the failure sheet with the player's `reason`.
    void fail(const std::string& why, const char* reason);

    SandboxPayerSource payer_;
    std::set<std::string> credited_;  // orders whose completion entry has been called
    // Answers that arrive after the host has gone find this expired and do nothing.
    std::shared_ptr<SandboxPayment*> self_ = std::make_shared<SandboxPayment*>(this);
};

}  // namespace platform
