// The one global random source of the game: seedable so a seed and an input log replay a run.
#pragma once

#include <cstdint>

namespace engine {

class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { Seed(seed); }
  void Seed(std::uint64_t seed);
  // Uniform integer in the half-open range [a, b); returns a when b <= a.
  int Range(int a, int b);
  // Uniform float in [0, 1).
  float Value01();
  std::uint64_t next();

 private:
  std::uint64_t state_[4]{};
};

}  // namespace engine
