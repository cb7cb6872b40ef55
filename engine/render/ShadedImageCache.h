#pragma once
// Tinted or faded copies of picture regions. A sprite drawn with the same tint frame after frame
// is shaded once and then drawn like an untinted one (opaque runs copied). A key is first only
// noted; its pixels are kept from the second request on, so a fade that changes the opacity every
// frame never fills the cache. Bounded in bytes, least recently used out first. Main thread only.
#include <cstdint>
#include <list>
#include <unordered_map>
#include <vector>

#include "engine/media/Bitmap.h"
#include "engine/render/Canvas.h"
#include "engine/render/IntRect.h"

namespace engine {

class ShadedImageCache {
public:
    struct Key {
        uint64_t version = 0;  // Bitmap::version() of the source
        IntRect region;
        uint64_t shade = 0;  // how it is shaded: opacity and tint factors
        bool operator==(const Key& o) const {
            return version == o.version && region.x == o.region.x && region.y == o.region.y &&
                   region.w == o.region.w && region.h == o.region.h && shade == o.shade;
        }
    };
    struct Shaded {
        Bitmap pixels;                 // the region alone, shaded
        std::vector<OpaqueRun> runs;   // per row of `pixels`
    };

    static ShadedImageCache& instance();

    // The kept pixels of `key`, or nullptr: then `shouldKeep` tells whether to shade and keep()
    // them now (the key was asked for before).
    const Shaded* find(const Key& key, bool& shouldKeep);
    const Shaded& keep(const Key& key, Bitmap pixels);
    void clear();
    size_t bytes() const { return bytes_; }
    void setByteLimit(size_t limit);

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        Key key;
        bool kept = false;
        Shaded shaded;
    };
    using Order = std::list<Entry>;  // most recently used first

    void trim();

    Order order_;
    std::unordered_map<Key, Order::iterator, KeyHash> index_;
    size_t bytes_ = 0;
    size_t byteLimit_ = 16u << 20;
    static constexpr size_t kMaxKeys = 4096;
};

}  // namespace engine
