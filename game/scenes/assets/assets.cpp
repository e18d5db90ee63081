#include "scenes/assets/assets.h"

#include "screens/settings_keys.h"

#include <future>

namespace game::assets {

// The three sets are independent and each is a few milliseconds of pixels or samples: they
// are made side by side and gathered in a fixed order, so the result is the same as made
// one after the other, and the start waits for the slowest set only.
// A build with one thread (the browser page) makes them one after the other.
void AddAll(engine::Assets& assets) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  constexpr auto kSideBySide = std::launch::deferred;
#else
  constexpr auto kSideBySide = std::launch::async;
#endif
  auto made = [](void (*add)(engine::Assets&)) {
    return std::async(kSideBySide, [add] {
      engine::Assets part;
      add(part);
      return part;
    });
  };
  std::future<engine::Assets> sprites = made(AddUiSprites), splash = made(AddSplashArt);
  AddSounds(assets);
  assets.Merge(sprites.get());
  assets.Merge(splash.get());
}

void AddBallMaterial(engine::Assets& assets, const engine::Settings& settings) {
  const engine::Texture* chosen = nullptr;
  if (settings.HasKey(keys::BallTextureName)) chosen = PaintSkin(assets, settings.GetString(keys::BallTextureName));
  if (!chosen) chosen = PaintSkin(assets, kDefaultSkin);
  assets.AddMaterial(kBallMaterial, engine::Material{{255, 255, 255, 255}, chosen->name, false});
}

}  // namespace game::assets
