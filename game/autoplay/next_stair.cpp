#include "autoplay/next_stair.h"

#include <cmath>
#include <utility>

namespace game::autoplay {

const engine::GameObject* NextStair::Find(const engine::Engine& e, const std::vector<engine::GameObject*>& stairs,
                                          float ballZ) {
  const bool moved = z_.Refresh(e, stairs);
  if (moved || rankedAt_ != e.activityStamp()) rank(e, stairs);
  // Subtracting half a unit keeps the order of z, so the stairs whose line lies ahead are the
  // ranking's tail: the answer is its first, found by stepping from the last one.
  const float ahead = ballZ + 0.05f;
  while (at_ > 0 && ranked_[at_ - 1].line > ahead) --at_;
  while (at_ < ranked_.size() && !(ranked_[at_].line > ahead)) ++at_;
  return at_ < ranked_.size() ? stairs[ranked_[at_].index] : nullptr;
}

// An insertion sort: fifteen stairs, nearly in order, and nothing allocated once the ranking
// has held the whole ring. A stair whose z is not a number is never ahead of the ball.
void NextStair::rank(const engine::Engine& e, const std::vector<engine::GameObject*>& stairs) {
  rankedAt_ = e.activityStamp();
  ranked_.clear();
  for (std::uint32_t i = 0; i < stairs.size(); ++i) {
    const float z = z_.Z(i);
    if (!stairs[i]->activeInHierarchy() || std::isnan(z)) continue;
    ranked_.push_back(Ranked{z - 0.5f, z, i});
    for (std::size_t j = ranked_.size() - 1; j > 0 && ranked_[j].z < ranked_[j - 1].z; --j)
      std::swap(ranked_[j], ranked_[j - 1]);
  }
  at_ = 0;
}

}  // namespace game::autoplay
