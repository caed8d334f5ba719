#pragma once

#include <functional>

#include "engine/sdl/Pixmap.h"

namespace Orvane::Engine::Sdl {

// A vertical gradient: top colour at the shape's top edge, bottom colour at
// its bottom edge. A plain fill is a gradient of one colour.
struct Fill {
  Rgba top;
  Rgba bottom;
  Fill(Rgba colour) : top(colour), bottom(colour) {}  // NOLINT: a colour is a fill
  Fill(Rgba top_, Rgba bottom_) : top(top_), bottom(bottom_) {}
  Rgba At(float t) const;
};

// Anti-aliased shapes for the generated art. Every shape is described by its
// signed distance (negative inside), so edges get one pixel of smooth
// coverage whatever their curvature. Coordinates are in pixels; a pixel's
// centre is at +0.5.
class Painter {
 public:
  explicit Painter(Pixmap& target) : target(target) {}

  void FillRoundedRect(float x, float y, float w, float h, float radius, const Fill& fill);
  // An outline of the given thickness lying inside the rectangle's edge.
  void StrokeRoundedRect(float x, float y, float w, float h, float radius, float thickness, Rgba colour);
  void FillEllipse(float cx, float cy, float rx, float ry, const Fill& fill);
  void FillCircle(float cx, float cy, float r, const Fill& fill) { FillEllipse(cx, cy, r, r, fill); }
  void StrokeCircle(float cx, float cy, float r, float thickness, Rgba colour);
  // A ring sector: the part of the annulus between inner and outer radius
  // whose angle (degrees, 0 = up, clockwise) is in [from, to).
  void FillRingSector(float cx, float cy, float inner, float outer, float fromDeg, float toDeg, Rgba colour);
  // A convex polygon given by its corners in order.
  void FillConvexPolygon(const float* xs, const float* ys, int count, const Fill& fill);

  // Adds deterministic fine grain (felt, paper): each pixel's colour moves by
  // at most amount (0..255) up or down, alpha untouched.
  void Grain(int amount, unsigned seed);

  // The general form: distance(px, py) gives the signed distance of a pixel
  // centre; the shape's vertical extent [top, bottom] drives the gradient.
  void FillDistance(int x0, int y0, int x1, int y1, float top, float bottom,
                    const std::function<float(float, float)>& distance, const Fill& fill);

  static float RoundedRectDistance(float px, float py, float x, float y, float w, float h, float radius);

 private:
  Pixmap& target;
};

}  // namespace Orvane::Engine::Sdl
