// The run controller: builds the stair ring, creates the ball and its carrier, dresses the
// ball in the chosen skin, loads the stored balance and best score, and owns the panels a
// run moves between. The one speed control of the game is IncreaseSpeedOfBall.
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/track_source.h"

#include <engine/engine.h>

#include <vector>

namespace game {

template <Mode M>
class GameControllerT : public engine::Component {
 public:
  static inline GameControllerT* _instance = nullptr;

  bool IsGameRunning = true;  // true while no run is in play (the Escape rule reads it)
  engine::GameObject* startScr = nullptr;
  engine::GameObject* gamePlayScr = nullptr;
  engine::GameObject* gameOverScr = nullptr;
  engine::ObjectTemplate stairPrefs;
  engine::ObjectTemplate ballPrefs;
  engine::ObjectTemplate ballParentPref;
  engine::GameObject* player = nullptr;
  engine::GameObject* playerParent = nullptr;
  engine::GameObject* popUpPanel = nullptr;
  engine::Button* btnYes = nullptr;
  engine::Button* btnNo = nullptr;
  engine::Button* btnClose = nullptr;
  std::vector<engine::GameObject*> stairContainer;  // the stair ring, in build order
  engine::Vec3 initialPos{0.0f};
  int currentScore = 0;
  int highScore = 0;
  int numberOfGems = 250;
  const engine::Texture* Balltexture = nullptr;
  const engine::Texture* DefaultBalltexture = nullptr;
  std::vector<const engine::Texture*> Balltextures;
  TrackSource track = TrackSource::Endless();  // what the stairs draw their contents from


  void IncreaseSpeedOfBall(float timescale);

  void onCreate() override;
  const char* typeName() const override { return "GameController"; }
  void onEnable() override;
  void onStart() override;
  void onUpdate() override;
  void onDisable() override;
  void onDestroy() override;
};

using GameController = GameControllerT<Mode::Endless>;

}  // namespace game
