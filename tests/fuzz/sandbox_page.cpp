// Arbitrary bytes as the payment sandbox's page: reading the form never fails on them, and a
// form it accepts only ever posts to a path on the page's own host.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/SandboxPageForm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view html(reinterpret_cast<const char*>(data), size);
    std::optional<platform::SandboxPageForm> form = platform::parseSandboxPage(html);
    if (!form) return 0;
    for (const std::string& action : {form->confirmAction, form->cancelAction}) {
        const std::string url = platform::urlOnSameHost("http://127.0.0.1:7610/pay/sandbox", action);
        if (url.rfind("http://127.0.0.1:7610/", 0) != 0) __builtin_trap();
    }
    platform::formEncode(form->fields);
    return 0;
}
