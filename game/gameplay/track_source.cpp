#include "gameplay/track_source.h"

#include "core/daily_date.h"

#include <limits>

namespace game {

TrackSource TrackSource::Daily(std::uint64_t daySeed) {
  TrackSource t;
  t.daySeed_ = daySeed;
  return t;
}

TrackSource::StairDraw TrackSource::NextStair(engine::Random& global, int score) {
  const std::uint64_t number = stairsDrawn_++;
  if (!daySeed_) return {&global, score};
  stair_.Seed(daily::StairSeed(*daySeed_, number));
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<int>::max());
  return {&stair_, static_cast<int>(number < kMax ? number : kMax)};
}

}  // namespace game
