// Overlap tests between the collider shapes, at rest and swept along a straight segment.
// Trigger contacts use the swept form so a fast, small trigger never steps over a thin box.
#pragma once

#include "engine/math.h"
#include "engine/render.h"

namespace engine {

// A collider's world shape: an axis-aligned box, or a sphere (whose extents are its radius).
struct OverlapShape {
  Vec3 centre{0.0f};
  Vec3 extents{0.0f};  // half size per axis, world units
  bool sphere = false;
  float radius = 0.0f;  // world units, spheres only
};

// True when a and b touch at some point while a moves by `relativeMotion` (its own motion
// minus b's) and ends at its current centre. Zero motion tests the current positions only.
// Touching surfaces count as overlapping.
bool SweptOverlap(const OverlapShape& a, const OverlapShape& b, const Vec3& relativeMotion);

// Smallest distance from the segment p0 -> p1, restricted to the part between its parameters
// enter and exit (0..1), to the box [-half, half].
float ClosestApproachToBox(const Vec3& p0, const Vec3& p1, const Vec3& half, float enter, float exit);

// True when the box comes within the sphere (closest point of the box to the centre).
bool BoundsTouchSphere(const Bounds& box, const Vec3& centre, float radius);

}  // namespace engine
