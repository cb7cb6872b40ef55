#pragma once
// A block of 32-bit pixels in premultiplied ARGB (0xAARRGGBB, colour channels already multiplied by
// alpha). Premultiplied storage keeps the blending loops of the software renderer to one multiply
// per channel.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class Bitmap {
public:
    Bitmap();
    Bitmap(int width, int height, uint32_t fill = 0);
    Bitmap(const Bitmap& other);
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(const Bitmap& other);
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap() = default;

    // Changes with every access that may change the pixels and is never reused, so a cache of
    // pixels derived from this bitmap can tell it from a later one at the same address.
    uint64_t version() const {
        if (version_ == 0) version_ = nextVersion();
        return version_;
    }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }

    uint32_t* row(int y) {
        touch();
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    const uint32_t* row(int y) const {
        return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    }
    uint32_t at(int x, int y) const { return row(y)[x]; }
    void set(int x, int y, uint32_t pixel) { row(y)[x] = pixel; }
    uint32_t* data() {
        touch();
        return pixels_.data();
    }
    const uint32_t* data() const { return pixels_.data(); }

    void fill(uint32_t pixel);
    // Copies a rectangle of another bitmap to (x, y) unchanged; parts outside either bitmap are cut.
    void copyFrom(const Bitmap& source, int sourceX, int sourceY, int width, int height, int x, int y);
    // The rectangle turned a quarter clockwise: the result is height x width.
    Bitmap rotatedClockwise() const;

private:
    static uint64_t nextVersion();
    // A fresh version is drawn only when asked for, so pixel loops through row() stay cheap.
    void touch() { version_ = 0; }

    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
    mutable uint64_t version_ = 0;
};

// Straight (not premultiplied) 8-bit channels, as images and colours are usually written.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

uint32_t premultiply(Rgba colour);
Rgba unpremultiply(uint32_t pixel);

inline uint8_t alphaOf(uint32_t pixel) { return static_cast<uint8_t>(pixel >> 24); }

}  // namespace engine
