// A count of the changes to what takes part in a frame: a component enabled or disabled, an
// object activated, deactivated or destroyed. Passes that keep a list of the components
// taking part rebuild it only when the count has moved, instead of asking every object
// (a cache miss each) every frame. Each engine keeps its own: one engine's changes never
// make another rebuild.
#pragma once

#include <cstdint>

namespace engine {

class ActivityCount {
 public:
  void Changed() { ++changes_; }
  std::uint64_t stamp() const { return changes_; }

 private:
  std::uint64_t changes_ = 0;
};

}  // namespace engine
