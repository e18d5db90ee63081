// Object templates of the runs: the stair with its lanes, the ball, the carrier, the smoke
// burst and the challenge modes' winner stair.
#pragma once

#include "core/mode.h"

#include <engine/engine.h>

namespace game::scenes {

// Sideways lanes of a stair: x positions, and the character that ends the names of the
// lane's obstacle, coin, diamond and point label.
inline constexpr int kLaneCount = 5;
inline constexpr float kLaneX[kLaneCount] = {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f};
inline constexpr char kLaneChar[kLaneCount] = {'1', '2', '3', '4', '5'};

// Stair block: 5 wide, 0.5 thick, its top 0.25 above its origin. 1.8 deep, a little less
// than the stair spacing, so the first fall (0.5 past the centre) never grazes the next
// stair's front edge.
inline constexpr engine::Vec3 kStairSize{5.0f, 0.5f, 1.8f};
// Lane objects stand where the ball lands: half a unit in front of the stair's centre.
inline constexpr float kLaneZ = -0.5f;
inline constexpr float kBallRadius = 0.5f;     // drawn
inline constexpr float kBallTrigger = 0.55f;   // sinks 0.1 into the stair it rests on

// Each mode's copies: the stair, ball, carrier and burst carry the run components of the
// mode M (gameplay/mode_types.h).
template <Mode M>
engine::ObjectTemplate StairTemplate();
template <Mode M>
engine::ObjectTemplate BallTemplate(engine::ObjectTemplate smoke);
template <Mode M>
engine::ObjectTemplate CarrierTemplate();
template <Mode M>
engine::ObjectTemplate SmokeTemplate();
// The golden platform a challenge run ends on; its collider is tagged "WinnerStair".
engine::ObjectTemplate WinnerStairTemplate();

}  // namespace game::scenes
