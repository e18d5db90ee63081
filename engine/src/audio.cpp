#include "engine/audio.h"

#include "engine/assets.h"
#include "engine/engine.h"

#include <algorithm>

namespace engine {

void Audio::SetListenerVolume(float v) {
  volume_ = std::clamp(v, 0.0f, 1.0f);
  if (backend_) backend_->SetListenerVolume(volume_);
}

void Audio::Play(const void* source, const AudioClip& clip, bool loop, float pitch, std::uint64_t frame) {
  pitch = pitch > 0.0f ? pitch : 1.0f;
  plays_.push(PlayRecord{clip.name, loop, volume_, frame, pitch});
  if (backend_) backend_->Play(source, clip, loop, pitch);
}

void AudioSource::Play() {
  if (!clip) return;
  Engine& e = engine();
  startedAt_ = e.time().unscaledTime;
  e.audio().Play(this, *clip, loop, pitch, e.time().frameCount + 1);
}

bool AudioSource::isPlaying() const {
  if (!clip || startedAt_ < 0) return false;
  return loop || engine().time().unscaledTime - startedAt_ < clip->length();
}

}  // namespace engine
