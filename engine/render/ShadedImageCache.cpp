/*
 * Holds entries in a recency list, with a hash index pointing into it. A first find() inserts an
 * entry without pixels; a later one asks the caller to shade, and keep() then stores the pixels
 * with their opaque runs. Both bring the entry to the front while trim() evicts from the back, so
 * list, index and byte count have to change together.
 */
#include "engine/render/ShadedImageCache.h"

namespace engine {
namespace {

size_t bytesOf(const Bitmap& b) { return static_cast<size_t>(b.width()) * static_cast<size_t>(b.height()) * 4; }

}  // namespace

size_t ShadedImageCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = k.version * 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {uint64_t(uint32_t(k.region.x)), uint64_t(uint32_t(k.region.y)), uint64_t(uint32_t(k.region.w)),
                       uint64_t(uint32_t(k.region.h)), k.shade}) {
        h = (h ^ v) * 0x100000001B3ull;
    }
    return static_cast<size_t>(h ^ (h >> 29));
}

ShadedImageCache& ShadedImageCache::instance() {
    static ShadedImageCache cache;
    return cache;
}

const ShadedImageCache::Shaded* ShadedImageCache::find(const Key& key, bool& shouldKeep) {
    auto found = index_.find(key);
    if (found == index_.end()) {
        order_.push_front(Entry{key, false, {}});
        index_.emplace(key, order_.begin());
        // The noted key counts towards kMaxKeys, so this can evict the oldest entry and end the
        // life of a pointer find() returned for it.
        trim();
        shouldKeep = false;
        return nullptr;
    }
    // splice relinks the node without copying it, so the iterator in the index stays valid.
    order_.splice(order_.begin(), order_, found->second);
    shouldKeep = !found->second->kept;
    return found->second->kept ? &found->second->shaded : nullptr;
}

const ShadedImageCache::Shaded& ShadedImageCache::keep(const Key& key, Bitmap pixels) {
    auto found = index_.find(key);
    if (found == index_.end()) {
        order_.push_front(Entry{key, false, {}});
        found = index_.emplace(key, order_.begin()).first;
    } else {
        order_.splice(order_.begin(), order_, found->second);
    }
    Entry& entry = *found->second;
    // Replaced pixels leave the total first, or bytes_ would count both copies.
    if (entry.kept) bytes_ -= bytesOf(entry.shaded.pixels);
    // The runs must be computed before pixels is moved from.
    entry.shaded.runs = opaqueRunsOf(pixels);
    entry.shaded.pixels = std::move(pixels);
    entry.kept = true;
    bytes_ += bytesOf(entry.shaded.pixels);
    // The newest entry stays even when it alone is over the limit: the caller draws from it now.
    trim();
    return entry.shaded;
}

void ShadedImageCache::trim() {
    while ((bytes_ > byteLimit_ || order_.size() > kMaxKeys) && order_.size() > 1) {
        Entry& last = order_.back();
        if (last.kept) bytes_ -= bytesOf(last.shaded.pixels);
        // Erased by the key inside the entry, so this has to come before pop_back destroys it.
        index_.erase(last.key);
        order_.pop_back();
    }
}

void ShadedImageCache::clear() {
    index_.clear();
    order_.clear();
    bytes_ = 0;
}

void ShadedImageCache::setByteLimit(size_t limit) {
    byteLimit_ = limit;
    trim();
}

}  // namespace engine
