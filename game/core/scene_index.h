// Every scene's build index, in one place: the buttons that load scenes, the scene
// registration, the automation and the tests all read them from here. A challenge mode's
// scene is in its row (core/mode.h).
#pragma once

#include "core/mode.h"

namespace game::scenes {

inline constexpr int kSplashScene = 0;         // opened at launch
inline constexpr int kMainScene = 1;           // menu, endless run, game over
inline constexpr int kLevelMenuScene = 2;      // the challenge levels
inline constexpr int kCommonScene = DefOf(Mode::Common).sceneNumber;
inline constexpr int kReverseScene = DefOf(Mode::Reverse).sceneNumber;
inline constexpr int kUpsideDownScene = DefOf(Mode::UpsideDown).sceneNumber;
inline constexpr int kPerfectBounceScene = DefOf(Mode::PerfectBounce).sceneNumber;
inline constexpr int kSkinShopScene = 7;
inline constexpr int kDemoScene = 8;           // the movement demos; nothing in the game opens it

// No two scenes share a build index, and the endless mode plays in the main scene.
consteval bool SceneIndicesApart() {
  constexpr int fixed[] = {kSplashScene, kMainScene, kLevelMenuScene, kSkinShopScene, kDemoScene};
  for (const ModeDef& a : kChallengeDefs) {
    for (int f : fixed)
      if (a.sceneNumber == f) return false;
    for (const ModeDef& b : kChallengeDefs)
      if (&a != &b && a.sceneNumber == b.sceneNumber) return false;
  }
  return DefOf(Mode::Endless).sceneNumber == kMainScene;
}
static_assert(SceneIndicesApart(), "every challenge mode needs a build index of its own");

}  // namespace game::scenes
