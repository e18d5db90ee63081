#include "look/stair_shine.h"

#include <cmath>

namespace game {

void StairShine::onUpdate() {
  const auto now = static_cast<float>(engine().time().time);
  // Stairs and lanes differ in phase by where they stand, so the track does not move in step.
  const engine::Vec3 at = transform().position();
  for (std::size_t i = 0; i < coins.size(); ++i) {
    const float turn = std::fmod(now * def.coinTurnsPerSecond + at.z * 0.13f + static_cast<float>(i) * 0.21f, 1.0f);
    // The disc stands on its local z (the world's vertical once the coin is tipped up).
    coins[i]->drawTransform = glm::rotate(engine::Mat4(1.0f), turn * 6.2831853f, engine::Vec3(0.0f, 0.0f, 1.0f));
  }
  for (std::size_t i = 0; i < diamonds.size(); ++i) {
    const float phase = std::fmod(now + at.z * 0.37f + static_cast<float>(i) * 0.6f, def.glintEverySeconds);
    const float p = phase / def.glintSeconds;
    diamonds[i]->drawGlow = p < 1.0f ? def.glintStrength * std::sin(3.14159265f * p) : 0.0f;
  }
}

}  // namespace game
