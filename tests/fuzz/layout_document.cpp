// Fuzzes the UI layout document parser with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/ui/LayoutDocument.h"

namespace {

// Widgets in the tree, or -1 when it is nested deeper than the builder allows.
long count(const engine::ui::WidgetDesc& widget, int depth) {
    if (depth > engine::ui::kMaxLayoutDepth) return -1;
    long n = 1;
    for (const auto& child : widget.children) {
        long c = count(child, depth + 1);
        if (c < 0) return -1;
        n += c;
    }
    return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto document = engine::ui::parseLayoutDocument(text, &error);
    if (!document) return 0;
    // A parsed document respects the limits the widget builder relies on.
    long widgets = count(document->root, 0);
    if (widgets < 0 || widgets > static_cast<long>(engine::ui::kMaxLayoutWidgets)) __builtin_trap();
    for (const auto& range : document->animations) {
        if (range.end < range.start) __builtin_trap();
    }
    return 0;
}
