#pragma once
// What the desktop host reads of the payment sandbox's page, as a browser would: the payment
// form with its hidden fields (the prepay id and the order secret), where confirming and
// cancelling post it, and the order's texts for the payment sheet. The page is the web
// service's own; anything it does not hold, or an action that is not a path on the page's own
// host, makes it unusable. Pure; fuzzed.
//
//   <form id="sandbox-payment" method="post" action="/pay/complete">
//     <input type="hidden" name="prepay_id" value="wx..."> <input type="hidden" name="order_secret" value="...">
//     <p id="order-item">10张房卡</p> <p id="order-price">¥6</p> <p id="order-payer">...</p>
//     <button type="submit" id="confirm">...</button>
//     <button type="submit" id="cancel" formaction="/pay/cancel">...</button>
//   </form>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct SandboxPageForm {
    std::string confirmAction;  // absolute paths on the page's host
    std::string cancelAction;
    FormFields fields;          // the hidden inputs in page order
    std::string item;
    std::string price;
    std::string payer;
};

std::optional<SandboxPageForm> parseSandboxPage(std::string_view html);

// "a=b&c=d" with every byte but unreserved ones percent-encoded.
std::string formEncode(const FormFields& fields);

// `path` (which must start with one "/") on the scheme, host and port of `pageUrl`; empty when
// either is unusable.
std::string urlOnSameHost(const std::string& pageUrl, const std::string& path);

}  // namespace platform
