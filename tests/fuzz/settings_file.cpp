// Settings and protected-store files come from the disk, where anything may have happened to them.
// The reader must never crash, and whatever it accepts must survive writing out and reading back.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/system/SettingsCodec.h"

namespace {

void checkReader(std::string_view text) {
    engine::SettingsMap entries;
    std::string error;
    if (!engine::decodeSettings(text, entries, &error)) {
        if (!entries.empty() || error.empty()) std::abort();
        return;
    }
    engine::SettingsMap again;
    if (!engine::decodeSettings(engine::encodeSettings(entries), again) || again != entries) {
        std::abort();
    }
}

// The same bytes as the entry lines of a file whose closing line is right, so that mutations reach
// the entry parser instead of stopping at the checksum.
std::string withValidFooter(std::string_view lines) {
    std::string body = "tavuan-settings 1\n";
    body.append(lines.data(), lines.size());
    if (body.back() != '\n') body += '\n';
    size_t count = 0;
    for (char c : body) count += c == '\n';
    char footer[64];
    std::snprintf(footer, sizeof footer, "end %zu %016llx\n", count - 1,
                  static_cast<unsigned long long>(engine::settingsChecksum(body)));
    return body + footer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    checkReader(text);
    checkReader(withValidFooter(text));
    return 0;
}
