// Reads arbitrary bytes as a shared room link: the room is the text's leading decimal digits,
// or 0 when there are none or they do not fit in 32 bits, checked against a literal reading.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gametable/GameControl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    uint64_t expected = 0;
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
        expected = expected * 10 + static_cast<uint64_t>(text[digits] - '0');
        if (expected > UINT32_MAX) {
            expected = 0;
            break;
        }
        ++digits;
    }
    if (GameControl::roomOfLink(text) != expected) __builtin_trap();
    return 0;
}
