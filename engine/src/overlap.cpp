#include "overlap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

struct Interval {
  float enter = 0.0f, exit = 1.0f;  // segment parameters, 0..1
};

// Where the segment p0 -> p1 lies inside the box [-half, half]: the classic slab test.
bool segmentInBox(const Vec3& p0, const Vec3& p1, const Vec3& half, Interval& out) {
  Interval t;
  const Vec3 d = p1 - p0;
  for (int axis = 0; axis < 3; ++axis) {
    if (std::abs(d[axis]) < 1e-9f) {
      if (p0[axis] < -half[axis] || p0[axis] > half[axis]) return false;
      continue;
    }
    float a = (-half[axis] - p0[axis]) / d[axis];
    float b = (half[axis] - p0[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    t.enter = std::max(t.enter, a);
    t.exit = std::min(t.exit, b);
    if (t.enter > t.exit) return false;
  }
  out = t;
  return true;
}

Vec3 outsideBox(const Vec3& p, const Vec3& half) { return glm::max(glm::abs(p) - half, Vec3(0.0f)); }

float distanceToBox(const Vec3& p, const Vec3& half) { return glm::length(outsideBox(p, half)); }

}  // namespace

// The distance to a convex set is convex along a line, so a ternary search finds the
// minimum; 40 rounds narrow the range to 1e-7 of the segment.
float ClosestApproachToBox(const Vec3& p0, const Vec3& p1, const Vec3& half, float enter, float exit) {
  // A path of no length (the test at rest, asked of every pair that may touch) is one point:
  // every step of the search would look at p0 + 0 * s, which is p0 (but for the sign of a
  // zero, which the distance drops).
  if (p1 - p0 == Vec3(0.0f)) return distanceToBox(p0, half);
  auto at = [&](float s) { return distanceToBox(p0 + (p1 - p0) * s, half); };
  auto squaredAt = [&](float s) {
    const Vec3 o = outsideBox(p0 + (p1 - p0) * s, half);
    return glm::dot(o, o);
  };
  float lo = enter, hi = exit;
  for (int i = 0; i < 40 && hi - lo > 1e-7f; ++i) {
    const float m1 = lo + (hi - lo) / 3.0f;
    const float m2 = hi - (hi - lo) / 3.0f;
    // The distances compared as the search always compared them, with their square roots
    // taken only where they can matter: a rounded square root never decreases, so a <= b
    // settles it, and otherwise the two roots may still round to the same distance.
    const float a = squaredAt(m1), b = squaredAt(m2);
    if (a <= b || std::sqrt(a) <= std::sqrt(b))
      hi = m2;
    else
      lo = m1;
  }
  return at((lo + hi) * 0.5f);
}

namespace {

float closestApproachToPoint(const Vec3& p0, const Vec3& p1) {
  const Vec3 d = p1 - p0;
  const float len2 = glm::dot(d, d);
  const float s = len2 > 0.0f ? clamp01(-glm::dot(p0, d) / len2) : 0.0f;
  return glm::length(p0 + d * s);
}

}  // namespace

bool SweptOverlap(const OverlapShape& a, const OverlapShape& b, const Vec3& relativeMotion) {
  // Work in b's frame: a's centre moves from p0 to p1 relative to b's centre.
  const Vec3 p1 = a.centre - b.centre;
  const Vec3 p0 = p1 - relativeMotion;
  Interval t;
  // The boxes' sum bounds every pair of shapes: a cheap rejection first.
  if (!segmentInBox(p0, p1, a.extents + b.extents, t)) return false;
  if (!a.sphere && !b.sphere) return true;
  if (a.sphere && b.sphere) return closestApproachToPoint(p0, p1) <= a.radius + b.radius;
  if (a.sphere) return ClosestApproachToBox(p0, p1, b.extents, t.enter, t.exit) <= a.radius;
  return ClosestApproachToBox(-p0, -p1, a.extents, t.enter, t.exit) <= b.radius;  // b's centre relative to a
}

bool BoundsTouchSphere(const Bounds& box, const Vec3& centre, float radius) {
  const Vec3 closest = glm::clamp(centre, box.min, box.max);
  const Vec3 d = closest - centre;
  return glm::dot(d, d) <= radius * radius;
}

}  // namespace engine
