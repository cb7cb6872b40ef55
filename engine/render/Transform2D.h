#pragma once
// A 2-D affine map x' = a*x + c*y + tx, y' = b*x + d*y + ty, the form the scene graph's world
// transforms take. The rasteriser works in canvas pixels (y down); the renderer folds the flip
// from scene coordinates (y up) into the transform it hands over.
namespace engine {

struct Point2 {
    float x = 0;
    float y = 0;
};

struct Transform2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Transform2D identity() { return {}; }
    static Transform2D translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Transform2D scaling(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise in a y-up space (clockwise on a y-down canvas), in degrees.
    static Transform2D rotation(float degrees);

    Point2 apply(Point2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this * other: apply other first, then this.
    Transform2D operator*(const Transform2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float determinant() const { return a * d - b * c; }
    // The identity when the map is degenerate (a zero scale draws nothing anyway).
    Transform2D inverse() const;
};

}  // namespace engine
