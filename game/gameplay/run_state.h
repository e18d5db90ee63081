// What every role of a run reads of it, endless or challenge: the panels, the templates the
// run is built from, the ball and its carrier, the stair ring and the score. Both run
// controllers carry it; the shared roles (the bounce, the carrier, the camera, the look, the
// HUD, the start and game-over screens) reach it through CurrentRun<M> and never name the
// controller of their mode.
#pragma once

#include "core/mode.h"

#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {

struct RunState {
  // While set, no run is in play: Escape opens the quit popup (before play, after an obstacle).
  bool IsGameRunning = true;
  engine::GameObject* startScr = nullptr;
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
  int numberOfGems = 0;  // shown by the HUD
};

// The run of a mode, published by its controller from its creation to its destruction (the
// controller's own _instance, seen as the run state); null while the mode's scene is not
// loaded.
template <Mode M>
inline RunState* CurrentRun = nullptr;

// The run of mode M for a role that cannot do its step without one: null after an error line
// naming the step, so a scene wired without its run controller says so instead of crashing.
template <Mode M>
RunState* RequireRun(engine::Engine& e, const char* why) {
  if (!CurrentRun<M>) e.log().error(std::string("wiring: no run controller in the scene (") + why + ")");
  return CurrentRun<M>;
}

}  // namespace game
