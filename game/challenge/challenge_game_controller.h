// A challenge run's controller: builds the stair ring, the ball and its carrier, reads the
// level length, and holds the panels and the winner stair template the run ends with. One
// template, instantiated for each challenge mode (CommonGameController, ...).
#pragma once

#include "gameplay/mode_types.h"

#include <engine/engine.h>

#include <vector>

namespace game {

template <Mode M>
class ChallengeGameControllerT : public engine::Component {
 public:
  static inline ChallengeGameControllerT* _instance = nullptr;

  bool IsGameRunning = true;  // while set, Escape opens the quit popup: before play, after an obstacle
  int numberOfStairFordifferentLeve = 5;  // the level length N, from "NumberOfStairs" when stored
  engine::GameObject* startScr = nullptr;
  engine::GameObject* winnerScr = nullptr;    // the result panel with the winner screen
  engine::GameObject* gameOverScr = nullptr;  // never shown by a challenge run
  engine::ObjectTemplate stairPrefs;
  engine::ObjectTemplate ballPrefs;
  engine::ObjectTemplate ballParentPref;
  engine::ObjectTemplate winnerStairPref;  // its collider is tagged "WinnerStair"
  engine::GameObject* winnerStair = nullptr;
  engine::GameObject* player = nullptr;
  engine::GameObject* playerParent = nullptr;
  engine::GameObject* popUpPanel = nullptr;
  engine::Button* btnYes = nullptr;
  engine::Button* btnNo = nullptr;
  engine::Button* btnClose = nullptr;
  std::vector<engine::GameObject*> stairContainer;  // the stair ring, in build order
  engine::Vec3 initialPos{0.0f};
  int currentScore = 0;
  int numberOfGems = 0;  // shown by the HUD; a challenge run never changes it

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
