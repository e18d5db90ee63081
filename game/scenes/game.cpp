#include "scenes/game.h"

#include "scenes/assets/assets.h"
#include "scenes/challenge_scene.h"
#include "scenes/level_menu_scene.h"
#include "scenes/main_scene.h"
#include "scenes/splash_scene.h"

namespace game {

void RegisterGame(engine::Engine& e) {
  assets::AddAll(e.assets());
  e.RegisterScene(scenes::kSplashScene, {"Splash", scenes::BuildSplashScene});
  e.RegisterScene(scenes::kMainScene, {"Main", scenes::BuildMainScene});
  e.RegisterScene(scenes::kLevelMenuScene, {"LevelMenu", scenes::BuildLevelMenuScene});
  e.RegisterScene(scenes::kCommonScene, {"Common", scenes::BuildChallengeScene<Mode::Common>});
  e.RegisterScene(scenes::kReverseScene, {"Reverse", scenes::BuildChallengeScene<Mode::Reverse>});
  e.RegisterScene(scenes::kUpsideDownScene, {"UpsideDown", scenes::BuildChallengeScene<Mode::UpsideDown>});
  e.RegisterScene(scenes::kPerfectBounceScene, {"PerfectBounce", scenes::BuildChallengeScene<Mode::PerfectBounce>});
}

}  // namespace game
