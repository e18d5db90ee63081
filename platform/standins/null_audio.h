// The silent audio backend of the headless host: plays nothing, but remembers the last clip
// started on each source so a test can ask what a source is playing. (The engine's Audio
// already records every play with its loop flag and the listener volume.)
#pragma once

#include "engine/audio.h"

#include <map>
#include <string>

namespace platform::standins {

class NullAudio : public engine::AudioBackend {
 public:
  struct Playing {
    std::string clip;
    bool loop = false;
  };

  void Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) override;
  void SetListenerVolume(float volume) override { volume_ = volume; }
  void Pause(bool paused) override { paused_ = paused; }

  // The last clip started on source, or null when nothing was ever played on it.
  const Playing* playing(const void* source) const;
  float listenerVolume() const { return volume_; }
  bool paused() const { return paused_; }

 private:
  std::map<const void*, Playing> sources_;
  float volume_ = 1.0f;
  bool paused_ = false;
};

}  // namespace platform::standins
