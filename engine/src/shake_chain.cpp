#include "shake_chain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Uniform in [-range, range].
float symmetric(Random& random, float range) { return (random.Value01() * 2.0f - 1.0f) * range; }

// A unit direction for heading and tilt in degrees. The heading turns in the plane of the two
// axes that have a strength (xy when z has none); the tilt leans out of that plane toward z
// and only matters when all three axes shake.
Vec3 direction(const Vec3& strength, float headingDeg, float tiltDeg) {
  const float h = glm::radians(headingDeg), e = glm::radians(tiltDeg);
  const float c = std::cos(h), s = std::sin(h);
  if (strength.z == 0.0f) return Vec3(c, s, 0.0f);
  if (strength.y == 0.0f) return Vec3(c, 0.0f, s);
  if (strength.x == 0.0f) return Vec3(0.0f, c, s);
  return Vec3(c * std::cos(e), s * std::cos(e), std::sin(e));
}

}  // namespace

int ShakeSegments(const ShakeParams& p) {
  const float shakes = static_cast<float>(p.vibrato) * std::max(p.duration, 0.0f);
  return std::max(2, static_cast<int>(std::floor(shakes)));
}

std::vector<Vec3> ShakeTargets(Random& random, const ShakeParams& p) {
  const int n = ShakeSegments(p);
  const float randomness = std::clamp(p.randomness, 0.0f, 180.0f);
  const bool fullThreeD = p.strength.x != 0.0f && p.strength.y != 0.0f && p.strength.z != 0.0f;
  std::vector<Vec3> targets;
  targets.reserve(static_cast<std::size_t>(n));
  float heading = random.Value01() * 360.0f;
  float tilt = fullThreeD ? symmetric(random, 45.0f) : 0.0f;
  for (int k = 0; k < n - 1; ++k) {
    // Full strength at the first target, falling linearly to nothing at the last.
    const float amplitude = p.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(n - 1) : 1.0f;
    targets.push_back(direction(p.strength, heading, tilt) * p.strength * amplitude);
    // Turn about half way round: the opposite of (heading, tilt) is (heading + 180, -tilt).
    heading += 180.0f + symmetric(random, randomness);
    if (fullThreeD) tilt = std::clamp(-tilt + symmetric(random, randomness) / 2.0f, -90.0f, 90.0f);
  }
  targets.push_back(Vec3(0.0f));
  return targets;
}

Vec3 ShakeOffsetAt(const std::vector<Vec3>& targets, float t) {
  if (targets.empty() || t >= 1.0f) return Vec3(0.0f);
  const float along = clamp01(t) * static_cast<float>(targets.size());
  const auto i = std::min(static_cast<std::size_t>(along), targets.size() - 1);
  const Vec3 from = i == 0 ? Vec3(0.0f) : targets[i - 1];
  return lerpClamped(from, targets[i], along - static_cast<float>(i));
}

}  // namespace engine
