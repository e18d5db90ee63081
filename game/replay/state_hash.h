// A hash of the game's state that two runs share only when they are the same run: the scene,
// the game time, every object's name, activity and place, the endless run's score and
// diamonds, and a challenge run's score. Recordings carry it so that a playback can tell when it has left the recorded run.
#pragma once

#include <engine/engine.h>

#include <cstddef>
#include <cstdint>

namespace game::replay {

// FNV-1a over bytes.
class StateHasher {
 public:
  void bytes(const void* p, std::size_t n);
  template <class T>
  void value(const T& v) {
    bytes(&v, sizeof v);
  }
  // Adds the state of every object, of the endless run and of a challenge run.
  void state(const engine::Engine& engine);
  std::uint64_t hash() const { return h_; }

 private:
  std::uint64_t h_ = 1469598103934665603ull;
};

std::uint64_t StateHash(const engine::Engine& engine);

}  // namespace game::replay
