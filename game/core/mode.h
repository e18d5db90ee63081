// Game modes. The endless mode and the four challenge modes share one implementation of every
// shared run component; each mode instantiates the templates with its own Mode, so each has
// its own singletons. Which template plays which role in a mode is in gameplay/mode_types.h,
// and how the challenge modes differ is data (core/challenge_rules.h).
#pragma once

#include <string>

namespace game {

enum class Mode { Endless, Common, Reverse, UpsideDown, PerfectBounce };

inline constexpr Mode kChallengeModes[] = {Mode::Common, Mode::Reverse, Mode::UpsideDown, Mode::PerfectBounce};

// The prefix of a mode's class names ("CommonGameController"); the endless mode has none.
constexpr const char* ModePrefix(Mode m) {
  switch (m) {
    case Mode::Common: return "Common";
    case Mode::Reverse: return "Reverse";
    case Mode::UpsideDown: return "UpsideDown";
    case Mode::PerfectBounce: return "PerfectBounce";
    case Mode::Endless: break;
  }
  return "";
}

template <Mode M>
struct ModeTraits {
  static constexpr const char* prefix = ModePrefix(M);
  static constexpr bool challenge = M != Mode::Endless;
};

// The class name of a mode's copy of a component ("ReverseBallScriptTest"), kept for the
// life of the program so typeName() can hand out its characters. One per (mode, class).
template <Mode M, class Base>
const char* ModeClassName(const char* base) {
  static const std::string name = std::string(ModePrefix(M)) + base;
  return name.c_str();
}

}  // namespace game
