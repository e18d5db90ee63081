// A sphere swept past a box: the closest approach is found by a ternary search whose every
// step must choose as a plain comparison of the two distances would, so the answer on the
// edge of touching (a ball grazing a stair) never depends on how the search is written, nor
// on a path of no length being answered without one.
#include "overlap.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>

namespace {

using engine::Vec3;

// The search written out with distances, step by step: the value the engine's must have.
float distanceSearch(const Vec3& p0, const Vec3& p1, const Vec3& half, float lo, float hi) {
  auto at = [&](float s) { return glm::length(glm::max(glm::abs(p0 + (p1 - p0) * s) - half, Vec3(0.0f))); };
  for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
    const float m1 = lo + (hi - lo) / 3.0f;
    const float m2 = hi - (hi - lo) / 3.0f;
    if (at(m1) <= at(m2))
      hi = m2;
    else
      lo = m1;
  }
  return at((lo + hi) * 0.5f);
}

TEST(ClosestApproachToBox, MatchesTheDistanceSearchToTheBit) {
  std::mt19937 rng(26);
  std::uniform_real_distribution<float> coord(-3.0f, 3.0f), size(0.05f, 2.0f), unit(0.0f, 1.0f);
  for (int n = 0; n < 20000; ++n) {
    const Vec3 half(size(rng), size(rng), size(rng));
    Vec3 p0(coord(rng), coord(rng), coord(rng)), p1(coord(rng), coord(rng), coord(rng));
    // Paths along one axis (a ball bouncing straight up), paths flat along a face's plane
    // (distances that tie), and paths into the box (distances of zero).
    if (n % 4 == 1) p1 = Vec3(p0.x, p1.y, p0.z);
    if (n % 4 == 2) p0.z = p1.z = half.z + 0.25f;
    if (n % 4 == 3) p1 = -p0 * 0.5f;
    // Paths of no length (the test at rest), some at a signed zero.
    if (n % 7 == 6) p1 = p0;
    if (n % 14 == 13) p0.x = -(p1.x = 0.0f);
    const float enter = n % 3 == 0 ? 0.0f : unit(rng) * 0.5f;
    const float exit = n % 5 == 0 ? 1.0f : 0.5f + unit(rng) * 0.5f;
    const float expected = distanceSearch(p0, p1, half, enter, exit);
    const float found = engine::ClosestApproachToBox(p0, p1, half, enter, exit);
    ASSERT_EQ(std::bit_cast<std::uint32_t>(found), std::bit_cast<std::uint32_t>(expected))
        << "case " << n << ": " << found << " against " << expected;
  }
}

}  // namespace
