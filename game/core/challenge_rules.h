// How the challenge modes differ, as data: one ChallengeRules per mode (in its row of
// core/mode.h), filled from the reference mode's rules. The stair draw, the contact rules,
// the bounce's steering and the autoplay bot read these fields; no code asks which mode it
// is in.
#pragma once

#include <cstddef>

namespace game {

// When a stair landing plays "BallHitStairs".
enum class LandingSound {
  UnlessCoinSinceLeaving,  // only when no coin was touched since the ball left the last stair
  Always,
  Never,
};

// What moves a run towards its winner stair: each one recycles a stair, until the level
// length is passed; the next one places the winner stair.
enum class LevelCounter { Landings, Coins };

// A difficulty tier: the stairs drawn while the run's score is at least fromScore.
struct DifficultyTier {
  int fromScore = 0;       // points; the first tier starts at 0
  int maxObstacles = 2;    // a stair draws 1 to this many obstacle picks
  float timeScale = 0.0f;  // the global time scale the tier sets; 0 leaves it as it is
};

struct ChallengeRules {
  int pointsPerLanding = 1;  // added to the run's score by every stair landing
  int pointsPerCoin = 1;     // added by every coin
  LandingSound landingSound = LandingSound::UnlessCoinSinceLeaving;
  LevelCounter levelCounter = LevelCounter::Landings;
  // A landing with no coin since the ball left the last stair fails the run; the run's
  // first landing is exempt.
  bool coinlessLandingFails = false;
  DifficultyTier tiers[3] = {{0, 2, 0.0f}, {31, 3, 1.4f}, {41, 4, 1.7f}};
  float steeringSign = 1.0f;  // +1: the ball follows the drag; -1: it moves the other way
  bool logScoreOnStairEnable = false;  // a debug line with the score at every stair draw
};

// The reference challenge: one point a landing and a coin, the landing sound unless a coin
// came first, the level counted in landings.
constexpr ChallengeRules DefaultChallengeRules() { return ChallengeRules{}; }

constexpr ChallengeRules CommonRules() {
  ChallengeRules r = DefaultChallengeRules();
  r.logScoreOnStairEnable = true;
  return r;
}

constexpr ChallengeRules ReverseRules() {
  ChallengeRules r = DefaultChallengeRules();
  r.steeringSign = -1.0f;
  return r;
}

// No score at all (so always the first tier), and the landing sound on every landing.
constexpr ChallengeRules UpsideDownRules() {
  ChallengeRules r = DefaultChallengeRules();
  r.pointsPerLanding = 0;
  r.pointsPerCoin = 0;
  r.landingSound = LandingSound::Always;
  return r;
}

// A coin between every two landings, the coins scoring and counting towards the level, and
// earlier tiers.
constexpr ChallengeRules PerfectBounceRules() {
  ChallengeRules r = DefaultChallengeRules();
  r.pointsPerLanding = 0;
  r.landingSound = LandingSound::Never;
  r.levelCounter = LevelCounter::Coins;
  r.coinlessLandingFails = true;
  r.tiers[1] = {16, 3, 1.4f};
  r.tiers[2] = {27, 4, 1.7f};
  return r;
}

// The tier a stair draws at score s: the last whose fromScore s has reached.
template <std::size_t N>
constexpr const DifficultyTier& TierFor(const DifficultyTier (&tiers)[N], int s) {
  const DifficultyTier* tier = &tiers[0];
  for (const DifficultyTier& t : tiers)
    if (s >= t.fromScore) tier = &t;
  return *tier;
}
constexpr const DifficultyTier& TierFor(const ChallengeRules& rules, int s) { return TierFor(rules.tiers, s); }

}  // namespace game
