#include "scenes/assets/assets.h"

#include "core/settings_keys.h"

namespace game::assets {

// The sprites and the splash art are painted when first drawn (or ahead, on other threads,
// by a front end that draws: Assets::PaintAhead), so a headless run never paints them.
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
