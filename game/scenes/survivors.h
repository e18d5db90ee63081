// The objects that survive scene loads: the sound manager every sound plays through and the
// interstitial-ad manager. The launch scene creates them; a scene loaded directly (tests,
// --scene, automation) creates only those that no earlier scene left behind.
#pragma once

#include "core/game_options.h"

#include <engine/engine.h>

namespace game::scenes {

void EnsureSoundManager(engine::Engine& e);
// The ad manager asks for the options' ad slot.
void EnsureAdManager(engine::Engine& e, const GameOptions& options = {});
// Both, as every scene that plays sounds or passes an ad checkpoint needs them.
void EnsureSurvivors(engine::Engine& e, const GameOptions& options);

}  // namespace game::scenes
