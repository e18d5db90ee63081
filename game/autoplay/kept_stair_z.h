// The z of each stair of a list, kept while the stair's transform keeps its world stamp: a
// frame in which no stair moved reads no positions. Exact, since a position changes only
// with the stamp. The kept values sit packed together, so a scan of them touches no stair.
#pragma once

#include <engine/engine.h>

#include <cstdint>
#include <vector>

namespace game::autoplay {

class KeptStairZ {
 public:
  // Reads again the z of every stair of the list that moved, or is new at its place in the
  // list, since the last call: true when any was (or the list changed length). Every kept z
  // is read anew after a hierarchy change, since an object made then may sit at a destroyed
  // one's address with a stamp that happens to match. Allocates only when the list grows.
  bool Refresh(const engine::Engine& e, const std::vector<engine::GameObject*>& stairs) {
    bool changed = stairs.size() != count_ || e.hierarchyVersion() != hierarchy_;
    if (e.hierarchyVersion() != hierarchy_) kept_.assign(kept_.size(), Kept{});
    hierarchy_ = e.hierarchyVersion();
    count_ = stairs.size();
    if (kept_.size() < count_) kept_.resize(count_);
    for (std::size_t i = 0; i < count_; ++i) {
      const engine::GameObject& stair = *stairs[i];
      const std::uint64_t stamp = stair.transform().worldStamp();
      Kept& kept = kept_[i];
      if (kept.stair == &stair && kept.stamp == stamp) continue;
      kept = Kept{&stair, stamp, stair.transform().position().z};
      changed = true;
    }
    return changed;
  }
  // The z of the list's stair i as of the last Refresh.
  float Z(std::size_t i) const { return kept_[i].z; }
  std::size_t size() const { return count_; }

 private:
  struct Kept {
    const engine::GameObject* stair = nullptr;
    std::uint64_t stamp = 0;
    float z = 0.0f;
  };
  std::vector<Kept> kept_;
  std::size_t count_ = 0;
  std::uint64_t hierarchy_ = 0;
};

}  // namespace game::autoplay
