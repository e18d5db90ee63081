// A challenge scene's start screen: the play button and the dragging hint. Play counts
// towards the ad pacing (but shows no ad: this screen is no checkpoint), hides the screen and
// starts the mode's ball bouncing. One template, instantiated for each challenge mode
// (CommonFirstScreenController, ...).
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

namespace game {

template <Mode M>
class ChallengeFirstScreenControllerT : public engine::Component {
 public:
  engine::Button* game_startBtn = nullptr;
  engine::GameObject* handImage = nullptr;
  engine::GameObject* destination = nullptr;    // the marker the hand slides to
  engine::GameObject* startPosition = nullptr;  // the marker it slides back to
  engine::Vec3 left{0.0f};                      // where the hand starts (canvas pixels)

  const char* typeName() const override { return ModeClassName<M, ChallengeFirstScreenControllerT>("FirstScreenController"); }
  void onStart() override;
  void onUpdate() override;

 private:
  void startPlaying();
};

using CommonFirstScreenController = ChallengeFirstScreenControllerT<Mode::Common>;
using ReverseFirstScreenController = ChallengeFirstScreenControllerT<Mode::Reverse>;
using UpsideDownFirstScreenController = ChallengeFirstScreenControllerT<Mode::UpsideDown>;
using PerfectBounceFirstScreenController = ChallengeFirstScreenControllerT<Mode::PerfectBounce>;

}  // namespace game
