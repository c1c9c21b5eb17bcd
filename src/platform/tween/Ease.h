#pragma once

namespace platform {

// The tweening library's easing curves: t in [0, 1] gives the eased progress (0 at the start and 1
// at the end for every curve; back and elastic overshoot on the way, punch comes back to 0).
enum class Ease {
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBounce, OutBounce, InOutBounce,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  Spring,
  Punch,
};

float Evaluate(Ease ease, float t);

}  // namespace platform
