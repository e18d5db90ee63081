/*
 * Expands one seed into a state that every draw advances, so results depend on the order of calls.
 */
#include "engine/random.h"

namespace engine {
namespace {
std::uint64_t splitmix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ull);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}
std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
  // Successive outputs differ, so even seed 0 cannot leave the state all zero, where next() would
  // return 0 forever.
  for (auto& s : state_) s = splitmix(seed);
}

// xoshiro256**: fast, small state, and the same sequence on every platform.
std::uint64_t Random::next() {
  const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
  const std::uint64_t t = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= t;
  state_[3] = rotl(state_[3], 45);
  return result;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened before subtracting, as b - a can overflow int.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
  // Rejection keeps the draw exactly uniform.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t v;
  // limit is a multiple of span: with span 10, the top six values are redrawn.
  do v = next(); while (v >= limit);
  return static_cast<int>(a + static_cast<std::int64_t>(v % span));
}

// 24 bits fit a float exactly, so the result stays below 1.
float Random::Value01() { return static_cast<float>(next() >> 40) / static_cast<float>(1ull << 24); }

}  // namespace engine
