/*
 * Place sets the hand on the start marker. Each Slide call then tweens it along x toward the
 * destination and, on arrival, swaps the markers, so the same call next sends it back.
 */
#include "screens/hand_hint.h"

namespace game::hand_hint {

void Place(engine::GameObject* handImage, engine::GameObject* startPosition, engine::Vec3& left) {
  if (startPosition) left = startPosition->transform().position();
  if (handImage) handImage->transform().setPosition(left);
}

void Slide(engine::Engine& e, engine::GameObject* handImage, engine::GameObject* destination,
           engine::GameObject* startPosition) {
  if (!handImage || !destination || !startPosition) return;
  const engine::Vec3 hand = handImage->transform().position();
  const engine::Vec3 target = destination->transform().position();
  // Exact equality relies on the tween ending on the target x itself.
  if (hand.x == target.x) {
    destination->transform().setPosition(startPosition->transform().position());
    // target was copied before the destination moved, so the swap loses neither position.
    startPosition->transform().setPosition(engine::Vec3(target.x, target.y, 0.0f));
    return;
  }
  e.tweens().MoveTo(*handImage, engine::Vec3(target.x, hand.y, hand.z), kSlideSeconds, engine::Ease::InOutExpo);
}

}  // namespace game::hand_hint
