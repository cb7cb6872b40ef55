/*
 * Builds rotations from degrees and inverts affine maps.
 */
#include "engine/render/Transform2D.h"

#include <cmath>

namespace engine {

Transform2D Transform2D::rotation(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

Transform2D Transform2D::inverse() const {
    float det = determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float inv = 1.0f / det;
    Transform2D r;
    r.a = d * inv;
    r.b = -b * inv;
    r.c = -c * inv;
    r.d = a * inv;
    // Uses the inverted coefficients, so they must be set first: scale 2 with tx 10 gives a = 0.5
    // and tx = -5.
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
}

}  // namespace engine
