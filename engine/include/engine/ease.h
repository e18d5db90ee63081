// Easing curves: map progress 0..1 to a fraction of the way, 0 at 0 and 1 at 1.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Ease {
  Default,  // the library default: OutQuad
  Linear,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InSine, OutSine, InOutSine,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

float Evaluate(Ease ease, float t);
// Finds an ease by name ("InOutExpo", "Linear", ...); nullopt for unknown names.
std::optional<Ease> EaseByName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace engine
