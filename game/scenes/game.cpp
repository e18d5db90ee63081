#include "scenes/game.h"

#include "scenes/assets/assets.h"
#include "scenes/level_menu_scene.h"
#include "scenes/main_scene.h"
#include "scenes/skin_shop_scene.h"
#include "scenes/splash_scene.h"

namespace game {

void RegisterGame(engine::Engine& e) {
  assets::AddAll(e.assets());
  assets::AddBallMaterial(e.assets(), e.settings());
  e.RegisterScene(scenes::kSplashScene, {"Splash", scenes::BuildSplashScene});
  e.RegisterScene(scenes::kMainScene, {"Main", scenes::BuildMainScene});
  e.RegisterScene(scenes::kLevelMenuScene, {"LevelMenu", scenes::BuildLevelMenuScene});
  e.RegisterScene(scenes::kSkinShopScene, {"SkinShop", scenes::BuildSkinShopScene});
}

}  // namespace game
