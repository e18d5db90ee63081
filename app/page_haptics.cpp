#include "page_haptics.h"

#include "core/settings_keys.h"

namespace app {

void PageHaptics::Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) {
  sound_.Play(source, clip, loop, pitch);
  if (clip.name == "BallHitObstacle") due_ = {kHitMs};
}

void PageHaptics::AfterFrame(engine::Engine& e) {
  if (levelEnds_.Next() == game::autoplay::LevelOutcome::Won) due_ = kWonPattern;
  if (due_.empty()) return;
  if (e.settings().GetString(game::keys::Sound) != "Off") vibrate_(due_);
  due_.clear();
}

}  // namespace app
