/*
 * Paints anti-aliased shapes by measuring a signed distance at pixel centres. The shape methods
 * work out a box one pixel larger than the shape and pass FillDistance a lambda that gives the
 * distance; FillDistance clips the box to the target, turns distance into coverage and blends the
 * row's gradient colour. Grain takes another path: it rewrites the target's pixels in place, so it
 * alters what was painted before it and leaves later shapes smooth.
 */
#include "engine/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Orvane::Engine::Sdl {

namespace {

// The difference is taken as an int, so a falling channel works too: 200 to 100 at t 0.25 gives
// 175. The result fits a byte because Fill::At clamps t first.
std::uint8_t Mix(std::uint8_t a, std::uint8_t b, float t) {
  return static_cast<std::uint8_t>(std::lround(a + (b - a) * t));
}

// A ramp one pixel wide centred on the edge: a distance of -0.5 or less gives 1, 0 gives 0.5, and
// 0.5 or more gives 0.
float Coverage(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

}  // namespace

Rgba Fill::At(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  return Rgba{Mix(top.r, bottom.r, t), Mix(top.g, bottom.g, t), Mix(top.b, bottom.b, t), Mix(top.a, bottom.a, t)};
}

float Painter::RoundedRectDistance(float px, float py, float x, float y, float w, float h, float radius) {
  // Corner arcs larger than half the shorter side would overlap: with w 40, h 20 and radius 15,
  // the radius becomes 10.
  radius = std::clamp(radius, 0.0f, std::min(w, h) / 2.0f);
  const float hx = w / 2.0f;
  const float hy = h / 2.0f;
  // By symmetry one quarter stands for the whole rectangle. Both values positive means the corner
  // zone, where the distance runs to the arc; otherwise the nearer straight side decides. For a 10
  // x 10 rectangle at the origin with radius 2, the point (5, 9.5) gives -3 and 1.5, so the result
  // is 1.5 - 2 = -0.5.
  const float qx = std::fabs(px - (x + hx)) - (hx - radius);
  const float qy = std::fabs(py - (y + hy)) - (hy - radius);
  const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  const float inside = std::min(std::max(qx, qy), 0.0f);
  return outside + inside - radius;
}

void Painter::FillDistance(int x0, int y0, int x1, int y1, float top, float bottom,
                           const std::function<float(float, float)>& distance, const Fill& fill) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, target.Width());
  y1 = std::min(y1, target.Height());
  // At least 1, so that a shape of no height does not divide by zero.
  const float span = std::max(bottom - top, 1.0f);
  for (int y = y0; y < y1; ++y) {
    const float py = y + 0.5f;
    const Rgba colour = fill.At((py - top) / span);
    for (int x = x0; x < x1; ++x) {
      const float c = Coverage(distance(x + 0.5f, py));
      if (c > 0.0f) {
        target.Blend(x, y, colour, c);
      }
    }
  }
}

void Painter::FillRoundedRect(float x, float y, float w, float h, float radius, const Fill& fill) {
  FillDistance(static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
               static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1, y, y + h,
               [&](float px, float py) { return RoundedRectDistance(px, py, x, y, w, h, radius); }, fill);
}

void Painter::StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour) {
  FillDistance(static_cast<int>(std::floor(x)) - 1, static_cast<int>(std::floor(y)) - 1,
               static_cast<int>(std::ceil(x + w)) + 1, static_cast<int>(std::ceil(y + h)) + 1, y, y + h,
               [&](float px, float py) {
                 const float outer = RoundedRectDistance(px, py, x, y, w, h, radius);
                 // Positive once the point is deeper than the thickness. With thickness 3, a point
                 // 1 inside the edge has -1 and -2, so it is painted; a point 5 inside has -5 and
                 // 2, so it is left out.
                 const float inner = -(outer + thickness);
                 return std::max(outer, inner);
               },
               Fill(colour));
}

void Painter::FillEllipse(float cx, float cy, float rx, float ry, const Fill& fill) {
  FillDistance(static_cast<int>(std::floor(cx - rx)) - 1, static_cast<int>(std::floor(cy - ry)) - 1,
               static_cast<int>(std::ceil(cx + rx)) + 1, static_cast<int>(std::ceil(cy + ry)) + 1, cy - ry, cy + ry,
               [&](float px, float py) {
                 // A scaled circle's distance, corrected by the local
                 // stretch so edges stay one pixel soft.
                 const float nx = (px - cx) / rx;
                 const float ny = (py - cy) / ry;
                 const float k = std::hypot(nx, ny);
                 const float gradient = std::hypot(nx / rx, ny / ry);
                 // At the exact centre the formula below would divide zero by zero, so a distance
                 // well inside is returned.
                 if (k <= 0.0f || gradient <= 0.0f) {
                   return -std::min(rx, ry);
                 }
                 // For a circle this comes down to the plain distance: radius 10 and a point 12
                 // away give k 1.2, gradient 0.12 and 0.2 * 1.2 / 0.12 = 2.
                 return (k - 1.0f) * k / gradient;
               },
               fill);
}

void Painter::StrokeCircle(float cx, float cy, float r, float thickness, Rgba colour) {
  FillDistance(static_cast<int>(std::floor(cx - r)) - 1, static_cast<int>(std::floor(cy - r)) - 1,
               static_cast<int>(std::ceil(cx + r)) + 1, static_cast<int>(std::ceil(cy + r)) + 1, cy - r, cy + r,
               [&](float px, float py) {
                 const float d = std::hypot(px - cx, py - cy);
                 return std::max(d - r, (r - thickness) - d);
               },
               Fill(colour));
}

void Painter::FillRingSector(float cx, float cy, float inner, float outer, float fromDeg, float toDeg,
                             Rgba colour) {
  const float from = fromDeg * std::numbers::pi_v<float> / 180.0f;
  const float to = toDeg * std::numbers::pi_v<float> / 180.0f;
  FillDistance(static_cast<int>(std::floor(cx - outer)) - 1, static_cast<int>(std::floor(cy - outer)) - 1,
               static_cast<int>(std::ceil(cx + outer)) + 1, static_cast<int>(std::ceil(cy + outer)) + 1,
               cy - outer, cy + outer,
               [&](float px, float py) {
                 const float dx = px - cx;
                 const float dy = py - cy;
                 const float d = std::hypot(dx, dy);
                 float radial = std::max(d - outer, inner - d);
                 // These arguments put 0 at the top and make angles grow clockwise on rows that
                 // run downwards: a point straight to the right gives 90 degrees. The left half
                 // comes out negative and is shifted to 180..360, so a sector crossing the top
                 // takes two calls.
                 float angle = std::atan2(dx, -dy);
                 if (angle < 0.0f) {
                   angle += 2.0f * std::numbers::pi_v<float>;
                 }
                 // Distance to the nearer straight edge, in pixels along the arc.
                 const float angular = std::max(from - angle, angle - to) * std::max(d, 1.0f);
                 return std::max(radial, angular);
               },
               Fill(colour));
}

void Painter::FillConvexPolygon(const float* xs, const float* ys, int count, const Fill& fill) {
  if (count < 3) {
    return;
  }
  float minX = xs[0], maxX = xs[0], minY = ys[0], maxY = ys[0];
  float area = 0.0f;
  for (int i = 0; i < count; ++i) {
    minX = std::min(minX, xs[i]);
    maxX = std::max(maxX, xs[i]);
    minY = std::min(minY, ys[i]);
    maxY = std::max(maxY, ys[i]);
    const int j = (i + 1) % count;
    area += xs[i] * ys[j] - xs[j] * ys[i];
  }
  // The sign of the shoelace sum tells the winding, so corners may come in either direction; the
  // edge normals are flipped to point outwards.
  const float orientation = area >= 0.0f ? 1.0f : -1.0f;
  FillDistance(static_cast<int>(std::floor(minX)) - 1, static_cast<int>(std::floor(minY)) - 1,
               static_cast<int>(std::ceil(maxX)) + 1, static_cast<int>(std::ceil(maxY)) + 1, minY, maxY,
               [&](float px, float py) {
                 // The largest distance to an edge line is the one that counts: inside a convex
                 // polygon they are all negative and the nearest edge wins.
                 float d = -1e9f;
                 for (int i = 0; i < count; ++i) {
                   const int j = (i + 1) % count;
                   const float ex = xs[j] - xs[i];
                   const float ey = ys[j] - ys[i];
                   const float len = std::hypot(ex, ey);
                   // A repeated corner makes an edge without a direction; dividing by its length
                   // would give no usable normal.
                   if (len <= 0.0f) {
                     continue;
                   }
                   // Outward normal for the polygon's winding.
                   const float nx = ey / len * orientation;
                   const float ny = -ex / len * orientation;
                   d = std::max(d, (px - xs[i]) * nx + (py - ys[i]) * ny);
                 }
                 return d;
               },
               fill);
}

void Painter::Grain(int amount, unsigned seed) {
  unsigned state = seed * 2654435761u + 1u;
  for (int y = 0; y < target.Height(); ++y) {
    for (int x = 0; x < target.Width(); ++x) {
      state = state * 1664525u + 1013904223u;
      // The high bits of such a generator vary better than its low ones. An amount of 8 gives a
      // remainder of 0..16 and so a shift of -8..8, the same for the three colour channels, which
      // changes brightness more than hue.
      const int delta = static_cast<int>((state >> 24) % static_cast<unsigned>(2 * amount + 1)) - amount;
      Rgba c = target.At(x, y);
      auto shift = [delta](std::uint8_t v) { return static_cast<std::uint8_t>(std::clamp(v + delta, 0, 255)); };
      c.r = shift(c.r);
      c.g = shift(c.g);
      c.b = shift(c.b);
      target.Set(x, y, c);
    }
  }
}

}  // namespace Orvane::Engine::Sdl
