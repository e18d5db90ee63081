// A sphere swept past a box: the closest approach is found by a ternary search whose every
// step must choose as a plain comparison of the two distances would, so the answer on the
// edge of touching (where a ball grazes a stair) never depends on how the search is written.
#include "overlap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>

namespace {

using engine::OverlapShape;
using engine::Vec3;

// The search written out with distances, step by step: the answer SweptOverlap must give.
struct Reference {
  static bool enterExit(const Vec3& p0, const Vec3& p1, const Vec3& half, float& enter, float& exit) {
    enter = 0.0f;
    exit = 1.0f;
    const Vec3 d = p1 - p0;
    for (int axis = 0; axis < 3; ++axis) {
      if (std::abs(d[axis]) < 1e-9f) {
        if (p0[axis] < -half[axis] || p0[axis] > half[axis]) return false;
        continue;
      }
      float a = (-half[axis] - p0[axis]) / d[axis];
      float b = (half[axis] - p0[axis]) / d[axis];
      if (a > b) std::swap(a, b);
      enter = std::max(enter, a);
      exit = std::min(exit, b);
      if (enter > exit) return false;
    }
    return true;
  }
  static float distanceToBox(const Vec3& p, const Vec3& half) {
    return glm::length(glm::max(glm::abs(p) - half, Vec3(0.0f)));
  }
  // Closest approach of the sphere's centre to the box, or -1 when the boxes never meet.
  static float approach(const OverlapShape& sphere, const OverlapShape& box, const Vec3& motion) {
    const Vec3 p1 = sphere.centre - box.centre;
    const Vec3 p0 = p1 - motion;
    float lo = 0.0f, hi = 1.0f;
    if (!enterExit(p0, p1, sphere.extents + box.extents, lo, hi)) return -1.0f;
    auto at = [&](float s) { return distanceToBox(p0 + (p1 - p0) * s, box.extents); };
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
};

OverlapShape sphereOf(Vec3 centre, float radius) { return {centre, Vec3(radius), true, radius}; }

TEST(SweptOverlap, GrazingSphereAnswersAsTheDistanceSearch) {
  std::mt19937 rng(26);
  std::uniform_real_distribution<float> coord(-3.0f, 3.0f), size(0.05f, 2.0f), step(-4.0f, 4.0f);
  int grazes = 0;
  for (int n = 0; n < 4000; ++n) {
    const OverlapShape box{Vec3(coord(rng), coord(rng), coord(rng)), Vec3(size(rng), size(rng), size(rng)), false, 0.0f};
    // Every fourth path runs along one axis only, as a ball bouncing straight up does.
    Vec3 motion(step(rng), step(rng), step(rng));
    if (n % 4 == 0) motion = Vec3(0.0f, motion.y, 0.0f);
    const Vec3 centre(coord(rng), coord(rng), coord(rng));
    const float wide = Reference::approach(sphereOf(centre, 8.0f), box, motion);
    if (wide <= 0.0f || wide >= 7.0f) continue;  // passes through the box, or misses the wide sphere's reach
    // A sphere exactly as large as the closest approach touches; one a hair smaller may not:
    // both must come out as the distance search has them.
    for (const float radius : {wide, std::nextafter(wide, 0.0f), std::nextafter(wide, 10.0f), wide * 0.999f}) {
      const OverlapShape sphere = sphereOf(centre, radius);
      const float reach = Reference::approach(sphere, box, motion);
      const bool expected = reach >= 0.0f && reach <= radius;
      ASSERT_EQ(engine::SweptOverlap(sphere, box, motion), expected)
          << "case " << n << " radius " << radius << " approach " << reach;
      ASSERT_EQ(engine::SweptOverlap(box, sphere, -motion), expected) << "case " << n << ", box moving";
    }
    ++grazes;
  }
  EXPECT_GT(grazes, 1000);  // enough paths came near the box to try the edge of touching
}

}  // namespace
