// Vector types, colours and scene-set curves shared by the engine and the game.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <vector>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
using Quat = glm::quat;

// 8-bit RGBA colour, as scenes and stored palettes give it.
struct Color32 {
  std::uint8_t r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(const Color32&, const Color32&) = default;
  Vec4 toLinear() const { return Vec4(r, g, b, a) / 255.0f; }
};

inline float clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// Linear interpolation with t clamped to 0..1.
inline float lerpClamped(float a, float b, float t) { return a + (b - a) * clamp01(t); }
inline Vec3 lerpClamped(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * clamp01(t); }

// Wraps an angle difference into -180..180 degrees (the shortest way round).
float wrapDegrees(float degrees);

// Rotation from Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw).
Quat quatFromEuler(const Vec3& degrees);

// A scene-set curve: keys of (time, value) joined by cubic Hermite segments with the keys'
// own slopes. Outside its key range a curve holds its end values.
class Curve {
 public:
  struct Key {
    float time = 0, value = 0, inSlope = 0, outSlope = 0;
  };
  Curve() = default;
  explicit Curve(std::vector<Key> keys) : keys_(std::move(keys)) {}
  static Curve linear01();     // 0 at 0, 1 at 1, straight
  static Curve easeInOut01();  // 0 at 0, 1 at 1, flat at both ends
  float Evaluate(float t) const;
  const std::vector<Key>& keys() const { return keys_; }

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
