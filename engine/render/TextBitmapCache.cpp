/*
 * Finds rasterised text under a string key made from style and text. entries_ and order_ hold the
 * same keys, and each entry points at its list node so a hit can move to the front.
 */
#include "engine/render/TextBitmapCache.h"

namespace engine {
namespace {

// The separators keep neighbouring numbers apart, so size 1 with width 23 cannot read like size 12
// with width 3.
std::string keyOf(const std::string& text, const TextStyle& s) {
    std::string key = s.fontName;
    key += '\x1f';
    key += std::to_string(s.fontSize) + '\x1f' + std::to_string(s.boxWidth) + '\x1f' + std::to_string(s.boxHeight);
    key += '\x1f';
    key += static_cast<char>('0' + static_cast<int>(s.alignH));
    key += static_cast<char>('0' + static_cast<int>(s.alignV));
    key += '\x1f';
    key += text;
    return key;
}

}  // namespace

TextBitmapCache* TextBitmapCache::getInstance() {
    static TextBitmapCache cache;
    return &cache;
}

// The returned reference lasts until a later miss evicts the entry or clear() runs.
const Bitmap& TextBitmapCache::bitmapFor(const std::string& text, const TextStyle& style) {
    std::string key = keyOf(text, style);
    auto found = entries_.find(key);
    if (found != entries_.end()) {
        order_.splice(order_.begin(), order_, found->second.age);
        return found->second.bitmap;
    }
    // Room is made before inserting, so the new entry survives even with a limit of 0.
    while (entries_.size() >= limit_ && !order_.empty()) {
        entries_.erase(order_.back());
        order_.pop_back();
    }
    order_.push_front(key);
    Entry& entry = entries_[key];
    entry.bitmap = rasterizeText(text, style);
    entry.age = order_.begin();
    return entry.bitmap;
}

void TextBitmapCache::clear() {
    entries_.clear();
    order_.clear();
}

}  // namespace engine
