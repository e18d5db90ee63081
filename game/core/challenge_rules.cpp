#include "core/challenge_rules.h"

namespace game {

const ChallengeRules& RulesOf(Mode m) {
  switch (m) {
    case Mode::Reverse: return kChallengeRules<Mode::Reverse>;
    case Mode::UpsideDown: return kChallengeRules<Mode::UpsideDown>;
    case Mode::PerfectBounce: return kChallengeRules<Mode::PerfectBounce>;
    case Mode::Common:
    case Mode::Endless: break;
  }
  return kChallengeRules<Mode::Common>;
}

}  // namespace game
