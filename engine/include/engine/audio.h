// Audio: one source per sound manager, clips by name, a global listener volume. The platform
// backend plays; the null backend records every play for tests.
#pragma once

#include "engine/component.h"

#include <string>
#include <vector>

namespace engine {

struct AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts clip on the source, cutting whatever that source was playing.
  virtual void Play(const void* source, const AudioClip& clip, bool loop) = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual void Pause(bool /*paused*/) {}
};

struct PlayRecord {
  std::string clip;
  bool loop;
  float volume;  // listener volume at the moment of the play
  std::uint64_t frame;
};

class Audio {
 public:
  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  float ListenerVolume() const { return volume_; }
  void SetListenerVolume(float v);
  void Play(const void* source, const AudioClip& clip, bool loop, std::uint64_t frame);
  // Every play since launch, and since the previous takeNew (for automation snapshots).
  const std::vector<PlayRecord>& plays() const { return plays_; }
  std::vector<PlayRecord> takeNew();

 private:
  AudioBackend* backend_ = nullptr;
  float volume_ = 1.0f;
  std::vector<PlayRecord> plays_;
  std::size_t taken_ = 0;
};

class AudioSource : public Component {
 public:
  AudioSource() : Component(NoFrames{}) {}
  const AudioClip* clip = nullptr;
  bool loop = false;
  void Play();
  bool isPlaying() const;

 private:
  double startedAt_ = -1.0;
};

}  // namespace engine
