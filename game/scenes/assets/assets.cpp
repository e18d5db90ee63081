#include "scenes/assets/assets.h"

#include "screens/settings_keys.h"

namespace game::assets {

void AddAll(engine::Assets& assets) {
  AddSounds(assets);
  AddUiSprites(assets);
  AddSplashArt(assets);
}

void AddBallMaterial(engine::Assets& assets, const engine::Settings& settings) {
  const engine::Texture* chosen = nullptr;
  if (settings.HasKey(keys::BallTextureName)) chosen = PaintSkin(assets, settings.GetString(keys::BallTextureName));
  if (!chosen) chosen = PaintSkin(assets, kDefaultSkin);
  assets.AddMaterial(kBallMaterial, engine::Material{{255, 255, 255, 255}, chosen->name, false});
}

}  // namespace game::assets
