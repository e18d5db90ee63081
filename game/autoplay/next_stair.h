// The stair the ball lands on next: the nearest active stair whose landing line (half a unit
// before its z) lies ahead of the ball. Kept between frames: the stairs are ranked by z when
// one moves or anything is switched on or off (a recycling does both), and each frame the
// answer steps along the ranking from the last one, as far as the ball has gone. The answer
// is the stair a scan of the whole list gives: the first, in list order, of the smallest z
// among the active stairs whose line lies ahead.
#pragma once

#include "autoplay/kept_stair_z.h"

#include <engine/engine.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace game::autoplay {

class NextStair {
 public:
  // stairs: the same list object every call (it may change between calls).
  const engine::GameObject* Find(const engine::Engine& e, const std::vector<engine::GameObject*>& stairs,
                                 float ballZ);

 private:
  struct Ranked {
    float line;  // z - 0.5f
    float z;
    std::uint32_t index;  // in the list
  };
  void rank(const engine::Engine& e, const std::vector<engine::GameObject*>& stairs);

  KeptStairZ z_;
  std::vector<Ranked> ranked_;  // the active stairs, by z, then by list order
  std::optional<std::uint64_t> rankedAt_;  // the activity stamp the ranking was made at
  std::size_t at_ = 0;  // in ranked_: the answer of the last call
};

}  // namespace game::autoplay
