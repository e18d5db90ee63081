// Game modes. The endless mode and the four challenge modes share one implementation of every
// run component; each mode instantiates the templates with its own Mode, so each has its own
// singletons and differs only where its traits say so.
#pragma once

namespace game {

enum class Mode { Endless, Common, Reverse, UpsideDown, PerfectBounce };

template <Mode M>
struct ModeTraits {
  // The prefix of the mode's class names ("CommonGameController", ...).
  static constexpr const char* prefix = M == Mode::Common       ? "Common"
                                        : M == Mode::Reverse    ? "Reverse"
                                        : M == Mode::UpsideDown ? "UpsideDown"
                                        : M == Mode::PerfectBounce ? "PerfectBounce"
                                                                   : "";
  // Steering direction: the reverse mode inverts the drag.
  static constexpr float steeringSign = M == Mode::Reverse ? -1.0f : 1.0f;
};

}  // namespace game
