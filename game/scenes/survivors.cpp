#include "scenes/survivors.h"

#include "ads/ad_manager.h"
#include "core/sound_manager.h"

namespace game::scenes {

void EnsureSoundManager(engine::Engine& e) {
  if (e.FindFirstActive<SoundManager>()) return;
  engine::GameObject& obj = e.CreateObject("SoundManager");
  obj.AddComponent<engine::AudioSource>();
  auto& manager = obj.AddComponent<SoundManager>();
  // Each name serves both as the entry's key and as the clip looked up in the assets, so the two
  // must match.
  for (const char* name : {"ButtonClick", "BallHitStairs", "BallHitObstacle", "CoinCollect", "DiamondCollect", "GameOver"})
    manager.soundList.push_back(SoundProperty{name, e.assets().FindClip(name), false});
}

void EnsureAdManager(engine::Engine& e, const GameOptions& options) {
  if (e.FindFirstActive<AdManager>()) return;
  auto& manager = e.CreateObject("AdManager").AddComponent<AdManager>();
  manager.appId = options.adAppId;
  manager.Interstitial_Id = options.adUnitId;
}

void EnsureSurvivors(engine::Engine& e, const GameOptions& options) {
  EnsureSoundManager(e);
  EnsureAdManager(e, options);
}

}  // namespace game::scenes
