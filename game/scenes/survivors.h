// The objects that survive scene loads: the sound manager every sound plays through and the
// interstitial-ad manager. The launch scene creates them; a scene loaded directly (tests,
// --scene, automation) creates only those that no earlier scene left behind.
#pragma once

#include <engine/engine.h>

namespace game::scenes {

void EnsureSoundManager(engine::Engine& e);
void EnsureAdManager(engine::Engine& e);
// Both, as every scene that plays sounds or passes an ad checkpoint needs them.
void EnsureSurvivors(engine::Engine& e);

}  // namespace game::scenes
