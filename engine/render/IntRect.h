#pragma once
// A rectangle of whole pixels, (x, y) its top-left corner on a y-down raster.
#include <algorithm>

namespace engine {

struct IntRect {
    int x = 0, y = 0, w = 0, h = 0;

    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int bottom() const { return y + h; }
    IntRect intersect(const IntRect& o) const {
        int nx = std::max(x, o.x), ny = std::max(y, o.y);
        int nr = std::min(right(), o.right()), nb = std::min(bottom(), o.bottom());
        return {nx, ny, std::max(0, nr - nx), std::max(0, nb - ny)};
    }
    bool operator==(const IntRect& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

}  // namespace engine
