// Game modes. The endless mode and the four challenge modes share one implementation of every
// run component; each mode instantiates the templates with its own Mode, so each has its own
// singletons and differs only where its traits say so.
#pragma once

namespace game {

enum class Mode { Endless, Common, Reverse, UpsideDown, PerfectBounce };

template <Mode M>
struct ModeTraits {
  static constexpr const char* prefix = "";
  // Steering direction: the reverse mode inverts the drag.
  static constexpr float steeringSign = 1.0f;
};

template <>
struct ModeTraits<Mode::Common> {
  static constexpr const char* prefix = "Common";
  static constexpr float steeringSign = 1.0f;
};
template <>
struct ModeTraits<Mode::Reverse> {
  static constexpr const char* prefix = "Reverse";
  static constexpr float steeringSign = -1.0f;
};
template <>
struct ModeTraits<Mode::UpsideDown> {
  static constexpr const char* prefix = "UpsideDown";
  static constexpr float steeringSign = 1.0f;
};
template <>
struct ModeTraits<Mode::PerfectBounce> {
  static constexpr const char* prefix = "PerfectBounce";
  static constexpr float steeringSign = 1.0f;
};

}  // namespace game
