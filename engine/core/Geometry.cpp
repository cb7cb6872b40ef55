/*
 * Computes bounding boxes and composes, inverts and compares affine transforms. Both box functions
 * return the smallest axis-aligned rectangle around their input. The matrix functions build a new
 * transform and leave their operands unchanged.
 */
#include "engine/core/Geometry.h"

#include <algorithm>

namespace engine {

// An empty rectangle still counts as a point: joining (10, 10, 5, 5) with Rect::ZERO gives (0, 0,
// 15, 15), so ZERO is no neutral start value.
Rect Rect::unionWithRect(const Rect& other) const {
    float minX = std::min(getMinX(), other.getMinX());
    float minY = std::min(getMinY(), other.getMinY());
    float maxX = std::max(getMaxX(), other.getMaxX());
    float maxY = std::max(getMaxY(), other.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

// All four corners are needed, because under rotation or skew any of them can become an extreme.
Rect AffineTransform::apply(const Rect& rect) const {
    const Vec2 corners[4] = {
        apply(Vec2(rect.getMinX(), rect.getMinY())), apply(Vec2(rect.getMaxX(), rect.getMinY())),
        apply(Vec2(rect.getMinX(), rect.getMaxY())), apply(Vec2(rect.getMaxX(), rect.getMaxY()))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// Order matters: scaling by 2 and then moving by 5 takes x = 1 to 7, while the reverse order takes
// it to 12.
AffineTransform AffineTransform::then(const AffineTransform& next) const {
    AffineTransform result;
    result.a = next.a * a + next.c * b;
    result.b = next.b * a + next.d * b;
    result.c = next.a * c + next.c * d;
    result.d = next.b * c + next.d * d;
    result.tx = next.a * tx + next.c * ty + next.tx;
    result.ty = next.b * tx + next.d * ty + next.ty;
    return result;
}

AffineTransform AffineTransform::inverse() const {
    float determinant = a * d - b * c;
    if (determinant == 0.0f) {
        // A node scaled to zero has no inverse; mapping everything to its origin keeps hit tests
        // failing instead of producing NaNs.
        AffineTransform collapsed;
        collapsed.a = collapsed.d = 0.0f;
        return collapsed;
    }
    float inv = 1.0f / determinant;
    AffineTransform result;
    result.a = d * inv;
    result.b = -b * inv;
    result.c = -c * inv;
    result.d = a * inv;
    // The offset is undone through the inverted matrix: with a = 2, d = 1 and tx = 6 the result
    // has a = 0.5 and tx = -3, so 8 maps back to 1.
    result.tx = (c * ty - d * tx) * inv;
    result.ty = (b * tx - a * ty) * inv;
    return result;
}

bool AffineTransform::fuzzyEquals(const AffineTransform& o, float tolerance) const {
    auto near = [tolerance](float x, float y) { return std::fabs(x - y) <= tolerance; };
    return near(a, o.a) && near(b, o.b) && near(c, o.c) && near(d, o.d) && near(tx, o.tx) &&
           near(ty, o.ty);
}

}  // namespace engine
