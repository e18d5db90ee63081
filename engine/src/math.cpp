/*
 * Provides angle wrapping, Euler-to-quaternion conversion and keyframe curves.
 */
#include "engine/math.h"

#include <cmath>

namespace engine {

float wrapDegrees(float degrees) {
  // Shifting by 180 makes the wrap fall at the half turn: 190 becomes 370, then 10, then -170.
  // fmod keeps the sign of its input, hence the correction below; 180 itself becomes -180.
  float d = std::fmod(degrees + 180.0f, 360.0f);
  if (d < 0.0f) d += 360.0f;
  return d - 180.0f;
}

Quat quatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;  // z first, then x, then y
}

Curve Curve::linear01() { return Curve({{0, 0, 1, 1}, {1, 1, 1, 1}}); }
Curve Curve::easeInOut01() { return Curve({{0, 0, 0, 0}, {1, 1, 0, 0}}); }

// Keys must be in ascending time. Outside them the end values hold, and no keys give 0. For
// easeInOut01, t = 0.25 gives 0.15625.
float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  if (t <= keys_.front().time) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;
  std::size_t i = 1;
  while (i < keys_.size() && keys_[i].time < t) ++i;
  const Key& a = keys_[i - 1];
  const Key& b = keys_[i];
  const float span = b.time - a.time;
  if (span <= 0.0f) return b.value;
  const float s = (t - a.time) / span;
  const float s2 = s * s, s3 = s2 * s;
  // Cubic Hermite basis with slopes scaled to the segment's length.
  const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  const float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outSlope + h01 * b.value + h11 * span * b.inSlope;
}

}  // namespace engine
