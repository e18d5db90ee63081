// Tweens: timed changes of an object's position, rotation or scale on scaled time, advanced
// once per frame after the per-frame callbacks. Removed with their object when it is destroyed.
#pragma once

#include "engine/ease.h"
#include "engine/math.h"
#include "engine/random.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class GameObject;

using TweenId = std::uint64_t;

struct ShakeParams {
  float duration = 1.0f;
  Vec3 strength{1.0f};
  int vibrato = 10;          // shakes per second
  float randomness = 90.0f;  // degrees, 0..180
  bool snapping = false;
  bool fadeOut = true;
};

class Tweens {
 public:
  // Moves the world z of the object to z; onComplete runs once when it arrives.
  TweenId MoveZ(GameObject& obj, float z, float duration, std::function<void()> onComplete = {},
                Ease ease = Ease::Default, bool snapping = false);
  // Moves to a world position. A request identical to the move already running on the
  // object (same target, duration and ease) is ignored; a different one replaces it.
  TweenId MoveTo(GameObject& obj, const Vec3& target, float duration, Ease ease = Ease::Default);
  // Turns the local Euler angles to target the shortest way (each axis wrapped to -180..180).
  TweenId RotateTo(GameObject& obj, const Vec3& targetDegrees, float duration, Ease ease = Ease::Default);
  TweenId ScaleTo(GameObject& obj, const Vec3& target, float duration, Ease ease = Ease::Default);
  TweenId ScaleTo(GameObject& obj, float uniform, float duration, Ease ease = Ease::Default) {
    return ScaleTo(obj, Vec3(uniform), duration, ease);
  }
  // Shakes the local position or scale around its value at the start; ends exactly there.
  TweenId ShakePosition(GameObject& obj, const ShakeParams& p);
  TweenId ShakeScale(GameObject& obj, const ShakeParams& p);

  void Kill(TweenId id);
  bool IsRunning(TweenId id) const;
  std::size_t count() const;

  // Internal: driven by the engine.
  void Update(float scaledDt);
  void ObjectDestroyed(GameObject& obj);
  void Seed(std::uint64_t seed) { random_.Seed(seed); }

  struct Tween;  // defined in the implementation

  Tweens();
  ~Tweens();

 private:
  TweenId add(std::unique_ptr<Tween> t);
  std::vector<std::unique_ptr<Tween>> tweens_;
  TweenId nextId_ = 1;
  Random random_{0x5eed};
};

}  // namespace engine
