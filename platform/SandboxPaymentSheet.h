#pragma once
// The desktop's stand-in for WeChat's payment sheet: a panel over the running scene with the
// order (what, for how much, who pays) and two buttons, "确认支付" (node "HostPayConfirm") and
// "取消" ("HostPayCancel"). Everything behind it is out of reach while it is shown. Pressing a
// button removes the sheet and runs its action once. Main thread only.
#include <functional>
#include <string>

namespace platform {

constexpr const char* kPaymentSheetName = "HostPaymentSheet";
constexpr const char* kPaymentConfirmName = "HostPayConfirm";
constexpr const char* kPaymentCancelName = "HostPayCancel";

struct PaymentSheetTexts {
    std::string item;   // "10张房卡"
    std::string price;  // "¥6"
    std::string payer;
};

// Replaces a sheet still shown; nothing when there is no running scene.
void showPaymentSheet(const PaymentSheetTexts& texts, std::function<void()> onConfirm, std::function<void()> onCancel);
void removePaymentSheet();

}  // namespace platform
