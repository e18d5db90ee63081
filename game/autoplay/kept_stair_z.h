// The z of each stair of a list, kept while the stair's transform keeps its world stamp: a
// scan of the ring on a frame in which no stair moved reads no positions. Exact, since a
// position changes only with the stamp.
#pragma once

#include <engine/engine.h>

#include <cstdint>
#include <vector>

namespace game::autoplay {

class KeptStairZ {
 public:
  // Makes room for a list of n stairs (allocates only when the list grows).
  void Fit(std::size_t n) {
    if (kept_.size() < n) kept_.resize(n);
  }
  // The z of the list's stair i (after Fit for the list's size).
  float Z(std::size_t i, const engine::GameObject& stair) {
    Kept& kept = kept_[i];
    const std::uint64_t stamp = stair.transform().worldStamp();
    if (kept.stair != &stair || kept.stamp != stamp) kept = Kept{&stair, stamp, stair.transform().position().z};
    return kept.z;
  }

 private:
  struct Kept {
    const engine::GameObject* stair = nullptr;
    std::uint64_t stamp = 0;
    float z = 0.0f;
  };
  std::vector<Kept> kept_;
};

}  // namespace game::autoplay
