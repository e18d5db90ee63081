#include "scenes/assets/assets.h"

namespace game::assets {

void AddAll(engine::Assets& assets) {
  AddSounds(assets);
  AddBallSkins(assets);
  AddUiSprites(assets);
  AddSplashArt(assets);
}

}  // namespace game::assets
