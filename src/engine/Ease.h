#pragma once

namespace Orvane::Engine {

// Easing curves. Each maps the linear progress 0..1 to an eased progress
// (0 at the start, 1 at the end; elastic and back curves overshoot).
enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InElastic, OutElastic, InOutElastic,
  InBack, OutBack, InOutBack,
  InBounce, OutBounce, InOutBounce,
  Flash, InFlash, OutFlash, InOutFlash,
};

// The default overshoot of the back curves, and the default number of
// flashes of the flash curves.
inline constexpr float kDefaultOvershoot = 1.70158f;

// `amplitude` is the overshoot of the back curves, the amplitude of the
// elastic curves and the number of flashes of the flash curves; `period` is
// the period of the elastic curves (0: 0.3) and the damping of the flash
// curves (0: none).
float Evaluate(Ease ease, float t, float amplitude = kDefaultOvershoot, float period = 0);

}  // namespace Orvane::Engine
