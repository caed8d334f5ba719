/*
 * Small value types for 2D geometry and colour, on which node transforms and layout are built.
 * Vectors and rectangles are plain floats with y pointing up, and Matrix2D carries points from one
 * node's space to another's. Matrices are composed with operator*, applied to points with Apply
 * and undone with Inverse. Equality is exact on each float, with no tolerance.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvane::Engine {

struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) { x += o.x; y += o.y; return *this; }
  constexpr Vector2& operator-=(Vector2 o) { x -= o.x; y -= o.y; return *this; }
  constexpr bool operator==(const Vector2&) const = default;

  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // t is not clamped: values outside 0..1 go past the ends. The same holds for the other Lerp
  // functions here.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
  float Length() const { return std::sqrt(x * x + y * y); }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Length(); }
};

struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Lets a Vector2 be passed where a Vector3 is expected, with z set to 0; going back takes an
  // explicit XY(), which drops z.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the 2D/3D mix of views

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr bool operator==(const Vector3&) const = default;
  constexpr Vector2 XY() const { return {x, y}; }

  static constexpr Vector3 One() { return {1, 1, 1}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
};

// RGBA, each channel 0..1.
struct Color {
  float r = 1;
  float g = 1;
  float b = 1;
  float a = 1;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  // Maps 0..255 to 0..1 without clamping, so 51 becomes 0.2 and 510 becomes 2.
  static constexpr Color FromBytes(int r, int g, int b, int a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  constexpr bool operator==(const Color&) const = default;
};

// An axis-aligned rectangle: x/y is the minimum corner (y grows upwards).
struct Rect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Max() const { return {x + width, y + height}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  // The minimum edges are inside and the maximum edges outside, so a point on the edge shared by
  // two adjoining rectangles belongs to just one. An empty rectangle contains no point.
  constexpr bool Contains(Vector2 p) const {
    return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height;
  }
  // The corners are not sorted: a maximum below the minimum gives a negative size.
  static Rect FromMinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }
  static Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 mn{std::max(a.x, b.x), std::max(a.y, b.y)};
    Vector2 mx{std::min(a.x + a.width, b.x + b.width), std::min(a.y + a.height, b.y + b.height)};
    // Rectangles that do not meet give a zero size rather than a negative one. For x ranges 0..10
    // and 20..30, mn.x is 20 and mx.x is raised from 10 to 20, so the width is 0.
    if (mx.x < mn.x) mx.x = mn.x;
    if (mx.y < mn.y) mx.y = mn.y;
    return FromMinMax(mn, mx);
  }
  constexpr bool operator==(const Rect&) const = default;
};

// A 2D affine transform: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Matrix2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Matrix2D Identity() { return {}; }
  // Translation, then rotation (degrees, counter-clockwise), then scale.
  static Matrix2D TRS(Vector2 t, float degrees, Vector2 s) {
    float rad = degrees * 3.14159265358979323846f / 180.0f;
    float cs = std::cos(rad);
    float sn = std::sin(rad);
    // Without rotation b and c are exactly zero, which IsAxisAligned tests for.
    if (degrees == 0) {
      cs = 1;
      sn = 0;
    }
    // The columns are the images of the unit axes. With 90 degrees and scale (2, 1), the point (1,
    // 0) is first scaled to (2, 0), then turned to about (0, 2), then moved by t.
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  // The product applies `o` first and this matrix second, so a parent's matrix stands on the left
  // of its child's.
  Matrix2D operator*(const Matrix2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The factor by which areas grow: the product of both scales for a TRS matrix, negative when
  // mirrored and zero when flattened.
  float Determinant() const { return a * d - b * c; }
  Matrix2D Inverse() const {
    float det = Determinant();
    // A flattened transform has no inverse. The all-zero result sends every finite point to (0, 0)
    // and avoids the division by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Undoing p' = A*p + t gives p = A^-1*p' - A^-1*t, so the new translation is the old one put
    // through the inverse and negated.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Exact test: a quarter turn also counts as not aligned, although its edges stay parallel to the
  // axes.
  bool IsAxisAligned() const { return b == 0 && c == 0; }
  // The bounding box of a local rectangle after this transform.
  Rect TransformRect(const Rect& r) const {
    // All four corners are needed, because rotation or a negative scale can make any of them the
    // extreme one.
    Vector2 p[4] = {Apply({r.x, r.y}), Apply({r.x + r.width, r.y}), Apply({r.x, r.y + r.height}),
                    Apply({r.x + r.width, r.y + r.height})};
    Vector2 mn = p[0], mx = p[0];
    for (auto& q : p) {
      mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
      mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
    }
    return Rect::FromMinMax(mn, mx);
  }
};

}  // namespace Orvane::Engine
