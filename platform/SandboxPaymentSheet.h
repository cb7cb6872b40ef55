#pragma once
// The desktop's stand-in for WeChat's payment sheets, panels over the running scene: the order
// (what, for how much, who pays) with two buttons, "确认支付" (node "HostPayConfirm") and "取消"
// ("HostPayCancel"); and a failed payment, "支付失败" with the reason and "确定" ("HostPayOK"),
// which the player must see rather than a note that fades. Everything behind a sheet is out of
// reach while it is shown. Pressing a button removes the sheet and runs its action once. Main
// thread only.
#include <functional>
#include <string>

namespace platform {

constexpr const char* kPaymentSheetName = "HostPaymentSheet";
constexpr const char* kPaymentConfirmName = "HostPayConfirm";
constexpr const char* kPaymentCancelName = "HostPayCancel";
constexpr const char* kPaymentFailureName = "HostPaymentFailure";
constexpr const char* kPaymentFailureReasonName = "HostPayReason";
constexpr const char* kPaymentFailureOkName = "HostPayOK";

struct PaymentSheetTexts {
    std::string item;   // "10张房卡"
    std::string price;  // "¥6"
    std::string payer;
};

// Replaces a sheet still shown; nothing when there is no running scene.
void showPaymentSheet(const PaymentSheetTexts& texts, std::function<void()> onConfirm, std::function<void()> onCancel);
void removePaymentSheet();
// "支付失败" and why, in the player's words; replaces a failure message still shown.
void showPaymentFailure(const std::string& reason);

}  // namespace platform
