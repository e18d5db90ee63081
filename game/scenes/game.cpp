#include "scenes/game.h"

#include "ads/ad_manager.h"
#include "challenge/level_selection.h"

#include "scenes/assets/assets.h"
#include "scenes/challenge_scene.h"
#include "scenes/demo_scene.h"
#include "scenes/level_menu_scene.h"
#include "scenes/main_scene.h"
#include "scenes/skin_shop_scene.h"
#include "scenes/splash_scene.h"
#include "scenes/assets/splash.h"

#include <algorithm>

namespace game {
namespace {

struct SceneEntry {
  int buildIndex;
  std::string_view name;
  void (*build)(engine::Engine&, const GameOptions&);
};

// Every scene of the game, by build index; the registration and the launch options read it.
// A challenge mode's scene comes from its row, named as the mode.
std::vector<SceneEntry> allScenes() {
  std::vector<SceneEntry> scenes{
      {scenes::kSplashScene, "Splash", scenes::BuildSplashScene},
      {scenes::kMainScene, "Main", scenes::BuildMainScene},
      {scenes::kLevelMenuScene, "LevelMenu", scenes::BuildLevelMenuScene},
      {scenes::kSkinShopScene, "SkinShop", scenes::BuildSkinShopScene},
      {scenes::kDemoScene, "Demos", [](engine::Engine& e, const GameOptions&) { scenes::BuildDemoScene(e); }},
  };
  for (const ModeDef& mode : kChallengeDefs)
    scenes.push_back({mode.sceneNumber, mode.name, scenes::ChallengeSceneBuilder(mode.mode)});
  return scenes;
}

}  // namespace

void RegisterGame(engine::Engine& e, const GameOptions& options) {
  assets::AddAll(e.assets());
  assets::AddBallMaterial(e.assets(), e.settings());
  e.statics()["CounterForShowngAds"] = [] { return engine::StaticValue(std::int64_t{AdManager::CounterForShowngAds}); };
  e.statics()["LevelSelection.gameTypeName"] = [] {
    const auto& key = LevelSelection::gameTypeName;
    return key ? engine::StaticValue(*key) : engine::StaticValue();
  };
  for (const SceneEntry& s : allScenes())
    e.RegisterScene(s.buildIndex, {std::string(s.name), [build = s.build, options](engine::Engine& on) { build(on, options); }});
}

// Names just the splash badge, to suit kLaunchScene; if the launch scene changes, this list has to
// follow.
std::vector<std::string> LaunchTextures() { return {assets::kSplashLogo}; }

std::vector<int> SceneIndices() {
  std::vector<int> indices;
  for (const SceneEntry& s : allScenes()) indices.push_back(s.buildIndex);
  std::sort(indices.begin(), indices.end());
  return indices;
}

}  // namespace game
