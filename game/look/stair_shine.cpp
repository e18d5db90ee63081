#include "look/stair_shine.h"

#include <cmath>

namespace game {

void StairShine::onUpdate() {
  const auto now = static_cast<float>(engine().time().time);
  // Stairs and lanes differ in phase by where they stand, so the track does not move in step.
  const engine::Vec3 at = transform().position();
  for (std::size_t i = 0; i < coins.size(); ++i) {
    // A stair shows one coin of its five: the hidden ones keep their last angle (one drawn
    // the frame it appears, if it appears after this update, is a frame behind, unseen).
    if (!coins[i]->gameObject().activeSelf()) continue;
    // The fraction of a turn; floor, not fmod: this runs for every coin in sight every frame,
    // and a whole turn more (fmod's answer below zero) is the same rotation.
    const float turns = now * def.coinTurnsPerSecond + at.z * 0.13f + static_cast<float>(i) * 0.21f;
    const float angle = (turns - std::floor(turns)) * 6.2831853f;
    // The disc stands on its local z (the world's vertical once the coin is tipped up): the
    // rotation about z, written out.
    const float c = std::cos(angle), s = std::sin(angle);
    engine::Mat4& m = coins[i]->drawTransform;
    m = engine::Mat4(1.0f);
    m[0][0] = c;
    m[0][1] = s;
    m[1][0] = -s;
    m[1][1] = c;
  }
  for (std::size_t i = 0; i < diamonds.size(); ++i) {
    if (!diamonds[i]->gameObject().activeSelf()) continue;
    // Where in its cycle, 0..glintEverySeconds, also before time zero (fmod's answer there
    // is below zero, which would darken the diamond instead of letting it glint).
    const float t = now + at.z * 0.37f + static_cast<float>(i) * 0.6f;
    const float phase = t - std::floor(t / def.glintEverySeconds) * def.glintEverySeconds;
    const float p = phase / def.glintSeconds;
    diamonds[i]->drawGlow = p < 1.0f ? def.glintStrength * std::sin(3.14159265f * p) : 0.0f;
  }
}

}  // namespace game
