/*
 * These types hold plain numbers without pointers or shared state, so a copy is independent of its
 * source. Arithmetic returns a new value, except for += and -=, which change the left operand. A
 * Rect combines a Vec2 corner with a Size, and AffineTransform maps points and rectangles to new
 * ones. Nothing is validated or normalised: negative sizes and zero divisors pass straight into
 * the results.
 */
#pragma once
// Plain value types of the scene graph: points, sizes, rectangles, colours and 2-D affine
// transforms. Coordinates follow the engine convention: origin at the bottom left, y up, angles
// in degrees clockwise.
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    constexpr Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    constexpr Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float factor) const { return {x * factor, y * factor}; }
    // A zero divisor is not caught; under IEEE floats it yields infinities or NaN, so callers
    // check first.
    constexpr Vec2 operator/(float divisor) const { return {x / divisor, y / divisor}; }
    Vec2& operator+=(const Vec2& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& other) {
        x -= other.x;
        y -= other.y;
        return *this;
    }
    // Exact comparison: values that went through arithmetic can differ in the last bit, which is
    // what fuzzyEquals is for.
    constexpr bool operator==(const Vec2& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const Vec2& other) const { return !(*this == other); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& other) const { return (*this - other).length(); }
    // The tolerance applies to each axis separately and includes its limit. With 0.1, (0, 0)
    // matches (0.1, 0.1) although their distance is about 0.14.
    bool fuzzyEquals(const Vec2& other, float tolerance) const {
        return std::fabs(x - other.x) <= tolerance && std::fabs(y - other.y) <= tolerance;
    }

    // Only declared here, since Vec2 is still incomplete inside its own body; the definitions
    // follow the struct. The anchors run from 0 to 1 on each axis, with y = 1 at the top.
    static const Vec2 ZERO;
    static const Vec2 ANCHOR_MIDDLE;
    static const Vec2 ANCHOR_BOTTOM_LEFT;
    static const Vec2 ANCHOR_TOP_LEFT;
    static const Vec2 ANCHOR_BOTTOM_RIGHT;
    static const Vec2 ANCHOR_TOP_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_LEFT;
    static const Vec2 ANCHOR_MIDDLE_RIGHT;
    static const Vec2 ANCHOR_MIDDLE_TOP;
    static const Vec2 ANCHOR_MIDDLE_BOTTOM;
};

// Being inline, each constant is one object shared by all files that include this header. The
// constexpr constructors let it be initialised at compile time, so other static initialisers can
// already read it.
inline const Vec2 Vec2::ZERO{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE{0.5f, 0.5f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_LEFT{0.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_LEFT{0.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_BOTTOM_RIGHT{1.0f, 0.0f};
inline const Vec2 Vec2::ANCHOR_TOP_RIGHT{1.0f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_LEFT{0.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_RIGHT{1.0f, 0.5f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_TOP{0.5f, 1.0f};
inline const Vec2 Vec2::ANCHOR_MIDDLE_BOTTOM{0.5f, 0.0f};

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    // Scales both sides by the same factor; a negative factor gives a negative size, which Rect
    // does not correct.
    constexpr Size operator*(float factor) const { return {width * factor, height * factor}; }
    constexpr bool operator==(const Size& other) const {
        return width == other.width && height == other.height;
    }
    constexpr bool operator!=(const Size& other) const { return !(*this == other); }

    static const Size ZERO;
};

inline const Size Size::ZERO{0.0f, 0.0f};

// The origin is the bottom-left corner as long as width and height are not negative. With a
// negative width getMaxX() falls below getMinX(), and containsPoint() then rejects every point.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.0f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.0f; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside, so that a tap on a button's border hits it.
    bool containsPoint(const Vec2& point) const {
        return point.x >= getMinX() && point.x <= getMaxX() && point.y >= getMinY() &&
               point.y <= getMaxY();
    }
    // Tests for a gap on either axis and negates the result. Touching edges therefore intersect:
    // boxes spanning x 0 to 10 and 10 to 20 do, if their y ranges also meet.
    bool intersectsRect(const Rect& other) const {
        return !(getMaxX() < other.getMinX() || other.getMaxX() < getMinX() ||
                 getMaxY() < other.getMinY() || other.getMaxY() < getMinY());
    }
    // The smallest rectangle covering both, including any space between them.
    Rect unionWithRect(const Rect& other) const;

    constexpr bool operator==(const Rect& other) const {
        return origin == other.origin && size == other.size;
    }
    constexpr bool operator!=(const Rect& other) const { return !(*this == other); }

    static const Rect ZERO;
};

inline const Rect Rect::ZERO{0.0f, 0.0f, 0.0f, 0.0f};

// Defaults to white, unlike the zero defaults of the geometric types; each channel runs from 0 to
// 255.
struct Color3B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;

    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }

    static const Color3B WHITE;
    static const Color3B BLACK;
    static const Color3B RED;
    static const Color3B GREEN;
    static const Color3B BLUE;
    static const Color3B YELLOW;
    static const Color3B ORANGE;
    static const Color3B GRAY;
};

inline const Color3B Color3B::WHITE{255, 255, 255};
inline const Color3B Color3B::BLACK{0, 0, 0};
inline const Color3B Color3B::RED{255, 0, 0};
inline const Color3B Color3B::GREEN{0, 255, 0};
inline const Color3B Color3B::BLUE{0, 0, 255};
inline const Color3B Color3B::YELLOW{255, 255, 0};
inline const Color3B Color3B::ORANGE{255, 127, 0};
inline const Color3B Color3B::GRAY{166, 166, 166};

// The default is opaque white. Alpha is stored beside the colour and is not multiplied into it.
struct Color4B {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    constexpr Color4B() = default;
    constexpr Color4B(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    constexpr Color4B(const Color3B& rgb, uint8_t alpha) : r(rgb.r), g(rgb.g), b(rgb.b), a(alpha) {}
    // Drops the alpha, so converting to Color3B and back needs the alpha supplied again.
    constexpr Color3B rgb() const { return {r, g, b}; }
    constexpr bool operator==(const Color4B& o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(const Color4B& o) const { return !(*this == o); }

    static const Color4B WHITE;
    static const Color4B BLACK;
};

inline const Color4B Color4B::WHITE{255, 255, 255, 255};
inline const Color4B Color4B::BLACK{0, 0, 0, 255};

// x' = a*x + c*y + tx;  y' = b*x + d*y + ty
struct AffineTransform {
    // The defaults form the identity. (a, b) is where the x unit vector goes, (c, d) where the y
    // unit vector goes, and (tx, ty) where the origin lands. With a = 2, d = 3 and tx = 5, the
    // point (1, 1) becomes (7, 3).
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The axis-aligned box around the transformed rectangle.
    Rect apply(const Rect& rect) const;
    // This transform followed by `next`.
    AffineTransform then(const AffineTransform& next) const;
    // Maps results back to their source points. If the determinant is exactly zero, it returns a
    // transform that sends every finite point to (0, 0).
    AffineTransform inverse() const;
    // Uses one tolerance for all six members, so the offsets are held to the same absolute limit
    // as the much smaller scale factors.
    bool fuzzyEquals(const AffineTransform& other, float tolerance) const;

    static const AffineTransform IDENTITY;
};

inline const AffineTransform AffineTransform::IDENTITY{};

}  // namespace engine
