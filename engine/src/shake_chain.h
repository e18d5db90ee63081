// The path of a shake: a chain of random offsets from where the shake started, visited in
// segments of equal time, each aimed roughly opposite the one before, the last back at zero.
#pragma once

#include "engine/math.h"
#include "engine/random.h"
#include "engine/tween.h"

#include <vector>

namespace engine {

// Segments in a shake: vibrato per second over the duration, at least two.
int ShakeSegments(const ShakeParams& p);

// The targets of the chain's segments, one per segment, as offsets (same units as the
// strength). The last target is exactly zero.
std::vector<Vec3> ShakeTargets(Random& random, const ShakeParams& p);

// Offset at progress t (0..1) along the chain, straight between the targets, starting at zero.
Vec3 ShakeOffsetAt(const std::vector<Vec3>& targets, float t);

}  // namespace engine
