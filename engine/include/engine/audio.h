// Audio: one source per sound manager, clips by name, a global listener volume. The platform
// backend plays; every play is also kept for a reader (automation snapshots, tests) until
// taken, at most kKeptPlays of them.
#pragma once

#include "engine/component.h"
#include "engine/unread_record.h"

#include <string>
#include <vector>

namespace engine {

class AudioClip;

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts clip on the source, cutting whatever that source was playing; pitch 2 plays it an
  // octave up (and in half the time).
  virtual void Play(const void* source, const AudioClip& clip, bool loop, float pitch) = 0;
  virtual void SetListenerVolume(float volume) = 0;
  virtual void Pause(bool /*paused*/) {}
};

struct PlayRecord {
  std::string clip;
  bool loop;
  float volume;  // listener volume at the moment of the play
  std::uint64_t frame;
  float pitch = 1.0f;
};

class Audio {
 public:
  static constexpr std::size_t kKeptPlays = 1024;

  void SetBackend(AudioBackend* backend) { backend_ = backend; }
  float ListenerVolume() const { return volume_; }
  void SetListenerVolume(float v);
  void Play(const void* source, const AudioClip& clip, bool loop, float pitch, std::uint64_t frame);
  // The plays not taken yet, oldest first (all of them when nobody takes any, up to kKeptPlays).
  const std::deque<PlayRecord>& plays() const { return plays_.items(); }
  // The plays not taken yet, which are then forgotten (for automation snapshots).
  std::vector<PlayRecord> takeNew() { return plays_.take(); }
  // Plays since launch, taken, dropped or kept.
  std::uint64_t playCount() const { return plays_.total(); }

 private:
  AudioBackend* backend_ = nullptr;
  float volume_ = 1.0f;
  UnreadRecord<PlayRecord> plays_{kKeptPlays};
};

class AudioSource : public Component {
 public:
  AudioSource() : Component(NoFrames{}) {}
  const AudioClip* clip = nullptr;
  bool loop = false;
  float pitch = 1.0f;  // for the next Play: 1 as recorded, higher is higher and quicker
  void Play();
  bool isPlaying() const;

 private:
  double startedAt_ = -1.0;
};

}  // namespace engine
