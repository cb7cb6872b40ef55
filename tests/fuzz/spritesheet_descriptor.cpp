// Fuzzes the sprite-sheet descriptor parser with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/render/SheetDescriptor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto sheet = engine::parseSheetDescriptor(text);
    if (!sheet) return 0;
    // Every accepted frame lies inside the atlas, as the renderer assumes.
    for (const auto& f : sheet->frames) {
        long long w = f.rotated ? f.height : f.width, h = f.rotated ? f.width : f.height;
        if (f.x < 0 || f.y < 0 || f.x + w > sheet->width || f.y + h > sheet->height) __builtin_trap();
    }
    // What we write we can read again.
    if (!engine::parseSheetDescriptor(engine::serializeSheetDescriptor(*sheet))) __builtin_trap();
    return 0;
}
