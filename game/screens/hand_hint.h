// The hand that slides back and forth on a start screen to hint at dragging: shared by the
// main menu and the challenge start screens.
#pragma once

#include <engine/engine.h>

namespace game::hand_hint {

inline constexpr float kSlideSeconds = 0.5f;

// Records the start marker's position in left (when there is a marker) and puts the hand there.
void Place(engine::GameObject* handImage, engine::GameObject* startPosition, engine::Vec3& left);

// One frame of the slide: the hand eases to the destination marker; once exactly there the
// markers trade places (the start marker flattened to z 0) and the hand rests for that frame.
// Asking every frame is cheap: the tweens ignore a request identical to the move running.
void Slide(engine::Engine& e, engine::GameObject* handImage, engine::GameObject* destination,
           engine::GameObject* startPosition);

}  // namespace game::hand_hint
