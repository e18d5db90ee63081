// The run components of each mode, in one place: the shared templates name their siblings
// through this map ("the controller of my mode") instead of naming a class. The endless mode
// has its own controller, contact rules and stair; the four challenge modes share theirs
// (game/challenge/); the bounce, the carrier, the camera and the burst serve all five.
#pragma once

#include "core/mode.h"

namespace game {

class GameController;
class BallController;
class StaireMovement;
template <Mode M> class ChallengeGameControllerT;
template <Mode M> class ChallengeBallControllerT;
template <Mode M> class ChallengeStaireMovementT;
template <Mode M> class BallScriptTestT;
template <Mode M> class BallParentScriptTestT;
template <Mode M> class CameraControllerT;
template <Mode M> class EffectScriptT;

template <Mode M>
struct ModeTypes {  // a challenge mode
  using Controller = ChallengeGameControllerT<M>;
  using Contacts = ChallengeBallControllerT<M>;
  using Stair = ChallengeStaireMovementT<M>;
  using Bounce = BallScriptTestT<M>;
  using Carrier = BallParentScriptTestT<M>;
  using Camera = CameraControllerT<M>;
  using Burst = EffectScriptT<M>;
  static constexpr float steeringSign = kChallengeRules<M>.steeringSign;
};

template <>
struct ModeTypes<Mode::Endless> {
  using Controller = GameController;
  using Contacts = BallController;
  using Stair = StaireMovement;
  using Bounce = BallScriptTestT<Mode::Endless>;
  using Carrier = BallParentScriptTestT<Mode::Endless>;
  using Camera = CameraControllerT<Mode::Endless>;
  using Burst = EffectScriptT<Mode::Endless>;
  static constexpr float steeringSign = 1.0f;
};

}  // namespace game
