// The run controller: builds the stair ring, creates the ball and its carrier, dresses the
// ball in the chosen skin, loads the stored balance and best score, and owns the panels a
// run moves between. The one speed control of the game is IncreaseSpeedOfBall.
#pragma once

#include "gameplay/mode_types.h"
#include "gameplay/run_state.h"
#include "gameplay/track_source.h"

#include <engine/engine.h>

#include <vector>

namespace game {

class GameController : public engine::Component, public RunState {
 public:
  static inline GameController* _instance = nullptr;

  GameController() { numberOfGems = 250; }  // the balance until the stored one is read

  engine::GameObject* gamePlayScr = nullptr;
  int highScore = 0;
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


}  // namespace game
