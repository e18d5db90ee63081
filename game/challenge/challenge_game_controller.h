// A challenge run's controller: builds the stair ring, the ball and its carrier, reads the
// level length, and holds the panels and the winner stair template the run ends with. One
// template, instantiated for each challenge mode (CommonGameController, ...).
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/run_state.h"

#include <engine/engine.h>

#include <vector>

namespace game {

template <Mode M>
class ChallengeGameControllerT : public engine::Component, public RunState {
 public:
  static inline ChallengeGameControllerT* _instance = nullptr;

  int numberOfStairFordifferentLeve = 5;  // the level length N, from "NumberOfStairs" when stored
  // A challenge run never shows the game-over panel it holds, nor changes its balance.
  engine::GameObject* winnerScr = nullptr;    // the result panel with the winner screen
  engine::ObjectTemplate winnerStairPref;  // its collider is tagged "WinnerStair"
  engine::GameObject* winnerStair = nullptr;

  void IncreaseSpeedOfBall(float timescale);

  const char* typeName() const override { return ModeClassName<M, ChallengeGameControllerT>("GameController"); }
  void onCreate() override;
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDestroy() override;
};

using CommonGameController = ChallengeGameControllerT<Mode::Common>;
using ReverseGameController = ChallengeGameControllerT<Mode::Reverse>;
using UpsideDownGameController = ChallengeGameControllerT<Mode::UpsideDown>;
using PerfectBounceGameController = ChallengeGameControllerT<Mode::PerfectBounce>;

}  // namespace game
