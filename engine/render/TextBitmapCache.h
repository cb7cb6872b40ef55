#pragma once
// Rasterised label texts kept between frames: text is laid out and drawn by FreeType only when it
// or its style changes. Least recently used entries go when the cache grows past its limit.
#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/media/Bitmap.h"
#include "engine/render/TextRasterizer.h"

namespace engine {

class TextBitmapCache {
public:
    static TextBitmapCache* getInstance();

    const Bitmap& bitmapFor(const std::string& text, const TextStyle& style);
    void clear();
    size_t size() const { return entries_.size(); }
    void setLimit(size_t limit) { limit_ = limit; }

private:
    struct Entry {
        Bitmap bitmap;
        std::list<std::string>::iterator age;
    };
    std::unordered_map<std::string, Entry> entries_;
    std::list<std::string> order_;  // most recently used first
    size_t limit_ = 512;
};

}  // namespace engine
