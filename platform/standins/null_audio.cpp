#include "standins/null_audio.h"

#include "engine/assets.h"

namespace platform::standins {

void NullAudio::Play(const void* source, const engine::AudioClip& clip, bool loop, float /*pitch*/) {
  sources_[source] = Playing{clip.name, loop};  // a new play cuts the source's previous clip
}

const NullAudio::Playing* NullAudio::playing(const void* source) const {
  auto it = sources_.find(source);
  return it == sources_.end() ? nullptr : &it->second;
}

}  // namespace platform::standins
