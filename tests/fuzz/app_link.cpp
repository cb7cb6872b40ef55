// Arbitrary bytes as the link a browser hands the desktop runner: reading it never fails, and a
// link it takes names a room of digits only (or none).
#include <cstddef>
#include <cstdint>
#include <string>

#include "apps/tavuan/AppLink.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const runner::AppLink link = runner::parseAppLink(text);
    if (!link.valid && link.room) __builtin_trap();
    if (link.room) {
        if (link.room->empty() || link.room->size() > 9) __builtin_trap();
        for (char c : *link.room) {
            if (c < '0' || c > '9') __builtin_trap();
        }
    }
    return 0;
}
