// Where a stair of the endless track draws its contents from. The endless run draws from the
// one global random source, in the difficulty tier of the run's score. The daily climb gives
// every stair its own source, seeded by the day and the stair's number along the track, and
// picks the tier by that number, so the day's stairs come in the same order whatever the
// player scores. The stair asks; it never checks which run it is in.
#pragma once

#include <engine/random.h>

#include <cstdint>
#include <optional>

namespace game {

class TrackSource {
 public:
  // What one stair draws with: the source of its contents and the score that picks their tier.
  struct StairDraw {
    engine::Random* random;
    int tierScore;
  };

  static TrackSource Endless() { return TrackSource(); }
  static TrackSource Daily(std::uint64_t daySeed);

  bool daily() const { return daySeed_.has_value(); }
  // The next stair along the track, for a run whose score is now `score`.
  StairDraw NextStair(engine::Random& global, int score);
  std::uint64_t stairsDrawn() const { return stairsDrawn_; }

 private:
  std::optional<std::uint64_t> daySeed_;
  std::uint64_t stairsDrawn_ = 0;
  engine::Random stair_;
};

}  // namespace game
