// The browser page's haptic taps: a short one when the ball hits an obstacle and a double
// one when a level is won, where the browser offers vibration. The player's sound switch
// governs them too: with the sound off the phone stays still (no setting of their own).
// Sits between the engine and the page's audio, where every named sound passes.
#pragma once

#include "autoplay/level_outcome.h"

#include <engine/audio.h>
#include <engine/engine.h>

#include <functional>
#include <vector>

namespace app {

class PageHaptics : public engine::AudioBackend {
 public:
  // A vibration pattern: on, off, on ... milliseconds.
  using Vibrate = std::function<void(const std::vector<int>&)>;
  static constexpr int kHitMs = 40;
  static inline const std::vector<int> kWonPattern{30, 60, 30};

  PageHaptics(engine::AudioBackend& sound, Vibrate vibrate) : sound_(sound), vibrate_(std::move(vibrate)) {}

  void Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) override;
  void SetListenerVolume(float volume) override { sound_.SetListenerVolume(volume); }
  void Pause(bool paused) override { sound_.Pause(paused); }

  // Call after every engine frame: sends the frame's tap, if any.
  void AfterFrame(engine::Engine& e);

 private:
  engine::AudioBackend& sound_;
  Vibrate vibrate_;
  std::vector<int> due_;  // this frame's pattern; empty: none
  game::autoplay::OutcomeEdge levelEnds_;
};

}  // namespace app
