// A challenge stair. Every enabling gives all its coins their resting colour and draws one
// coin and one to four obstacle picks for the run's score (never a diamond), and sets the
// tier's speed; the tiers and the score log line come from the mode's rules.
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/stair_lanes.h"

namespace game {

template <Mode M>
class ChallengeStaireMovementT : public StairLanes {
 public:
  const char* typeName() const override { return ModeClassName<M, ChallengeStaireMovementT>("StaireMovement"); }
  void onEnable() override;
};

using CommonStaireMovement = ChallengeStaireMovementT<Mode::Common>;
using ReverseStaireMovement = ChallengeStaireMovementT<Mode::Reverse>;
using UpsideDownStaireMovement = ChallengeStaireMovementT<Mode::UpsideDown>;
using PerfectBounceStaireMovement = ChallengeStaireMovementT<Mode::PerfectBounce>;

}  // namespace game
