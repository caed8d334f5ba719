/*
 * Turns linear progress into eased progress. Evaluate answers the start of a curve itself and
 * passes the flash kinds on before its shortcut for the end, because an even number of flashes
 * ends at 0. The other curves are closed formulas or go through the Elastic and OutBounce helpers,
 * and the InOut kinds join two half-size curves at t = 0.5. Nothing here keeps state.
 */
#include "engine/Ease.h"

#include <cmath>

namespace Orvane::Engine {
namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kHalfPi = kPi / 2;

// Four parabolas of equal steepness: the first climbs to 1 at t = 1/2.75, the others dip to 0.75,
// 0.9375 and 0.984375 and return to 1. For t = 0.5 the second applies: 7.5625 * 0.04545² + 0.75 =
// 0.766.
float OutBounce(float t) {
  if (t < 1 / 2.75f) return 7.5625f * t * t;
  if (t < 2 / 2.75f) {
    t -= 1.5f / 2.75f;
    return 7.5625f * t * t + 0.75f;
  }
  if (t < 2.5f / 2.75f) {
    t -= 2.25f / 2.75f;
    return 7.5625f * t * t + 0.9375f;
  }
  t -= 2.625f / 2.75f;
  return 7.5625f * t * t + 0.984375f;
}

float Elastic(float t, float amplitude, float period, bool in) {
  if (t <= 0) return 0;
  if (t >= 1) return 1;
  float p = period == 0 ? 0.3f : period;
  float a = amplitude;
  float s;
  // 1/a has no arcsine when a is below 1, so a is raised to 1; p / 4 is what the other branch
  // gives for exactly 1.
  if (a < 1) {
    a = 1;
    s = p / 4;
  } else {
    // This phase shift makes a * sin(s * 2π / p) equal 1, so the out curve starts at -1 + 1 = 0.
    s = p / (2 * kPi) * std::asin(1 / a);
  }
  if (in) {
    t -= 1;
    return -(a * std::pow(2.0f, 10 * t) * std::sin((t - s) * (2 * kPi) / p));
  }
  return a * std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / p) + 1;
}

// The codes 0 to 3 are those Evaluate passes for Flash, InFlash, OutFlash and InOutFlash; 0 takes
// the default branch.
float Shape(int shape, float u) {
  switch (shape) {
    case 1: return u * u;
    case 2: return u * (2 - u);
    case 3: return u < 0.5f ? 2 * u * u : -2 * u * u + 4 * u - 1;
    default: return u;
  }
}

// Flash curves. With fewer than two flashes (the default amplitude,
// 1.70158) the curve of the kind (linear, in-quad, out-quad, in-out-quad)
// runs over the first 1/amplitude of the time and then holds at 1: a move
// that arrives early. With N >= 2 whole flashes the time is cut into N steps
// that rise from 0 to 1 and fall back in turn, so an even N ends where it
// started. `period` > 0 damps each later flash by that share.
float FlashCurve(float t, float flashes, float period, int shape) {
  if (flashes < 2) {
    // A count below 1 is raised to 1, so the curve still completes by t = 1. With 1.70158 it
    // reaches 1 at about t = 0.588.
    float n = flashes < 1 ? 1 : flashes;
    float v = t * n;
    return v >= 1 ? 1 : Shape(shape, v);
  }
  int whole = static_cast<int>(flashes);
  // Answered here because t = 1 would otherwise land in a step past the last one.
  if (t >= 1) return whole % 2 == 0 ? 0 : 1;
  float scaled = t * static_cast<float>(whole);
  // Steps count from 1. With 4 flashes, t = 0.3 scales to 1.2: step 2, u = 0.2, falling, so the
  // linear shape gives 0.8.
  int step = static_cast<int>(std::floor(scaled)) + 1;
  float u = scaled - static_cast<float>(step - 1);
  float peak = 1;
  // A rise and the fall after it share one peak: a period of 0.25 gives 1 for steps 1 and 2, 0.75
  // for 3 and 4, 0.5625 for 5 and 6.
  if (period > 0) peak = std::pow(1 - std::fmin(period, 1.0f), static_cast<float>((step - 1) / 2));
  bool rising = (step % 2) != 0;
  return rising ? peak * Shape(shape, u) : peak * (1 - Shape(shape, u));
}

}  // namespace

float Evaluate(Ease ease, float t, float amplitude, float period) {
  if (t <= 0) return 0;
  switch (ease) {
    case Ease::Flash: return FlashCurve(t, amplitude, period, 0);
    case Ease::InFlash: return FlashCurve(t, amplitude, period, 1);
    case Ease::OutFlash: return FlashCurve(t, amplitude, period, 2);
    case Ease::InOutFlash: return FlashCurve(t, amplitude, period, 3);
    default: break;
  }
  if (t >= 1) return 1;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1 - std::cos(t * kHalfPi);
    case Ease::OutSine: return std::sin(t * kHalfPi);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -2 * t * t + 4 * t - 1;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1;
    }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: {
      if (t < 0.5f) return 8 * t * t * t * t;
      // u is not doubled as in the cubic case, hence the factor 8: at t = 0.5 this gives 1 - 8 *
      // 0.0625 = 0.5, where the halves meet.
      float u = t - 1;
      return 1 - 8 * u * u * u * u;
    }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1; return u * u * u * u * u + 1; }
    case Ease::InOutQuint: {
      if (t < 0.5f) return 16 * t * t * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u * u * u + 1;
    }
    case Ease::InExpo: return std::pow(2.0f, 10 * (t - 1));
    case Ease::OutExpo: return 1 - std::pow(2.0f, -10 * t);
    case Ease::InOutExpo:
      if (t < 0.5f) return 0.5f * std::pow(2.0f, 20 * t - 10);
      return 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc:
      if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
      return 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InElastic: return Elastic(t, amplitude, period, true);
    case Ease::OutElastic: return Elastic(t, amplitude, period, false);
    case Ease::InOutElastic:
      // An unset period becomes 0.45 here, before Elastic can apply its own 0.3.
      if (t < 0.5f) return 0.5f * Elastic(2 * t, amplitude, period == 0 ? 0.45f : period, true);
      return 0.5f * Elastic(2 * t - 1, amplitude, period == 0 ? 0.45f : period, false) + 0.5f;
    // The curve first dips below 0: the default amplitude gives about -0.088 at t = 0.5.
    case Ease::InBack: return t * t * ((amplitude + 1) * t - amplitude);
    case Ease::OutBack: { float u = t - 1; return u * u * ((amplitude + 1) * u + amplitude) + 1; }
    case Ease::InOutBack: {
      float s = amplitude * 1.525f;
      if (t < 0.5f) { float u = 2 * t; return 0.5f * (u * u * ((s + 1) * u - s)); }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    // The out curve mirrored in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5f) return 0.5f * (1 - OutBounce(1 - 2 * t));
      return 0.5f * OutBounce(2 * t - 1) + 0.5f;
    default: break;
  }
  return t;
}

}  // namespace Orvane::Engine
