#include "core/sound_manager.h"

#include "core/mode.h"

#include <algorithm>

namespace game {

template <Mode M>
void SoundManagerT<M>::onCreate() {
  _instance = this;
  engine().DontDestroyOnLoad(gameObject());
  audioS = gameObject().template GetComponent<engine::AudioSource>();
}

template <Mode M>
void SoundManagerT<M>::PlayingSound(const std::string& audioName) {
  PlayingSound(audioName, 1.0f);
}

// Only the first entry of a name counts: when it has no clip, nothing plays, even if a later
// entry of that name has one.
template <Mode M>
void SoundManagerT<M>::PlayingSound(const std::string& audioName, float pitch) {
  if (!audioS) return;
  const auto entry = std::find_if(soundList.begin(), soundList.end(),
                                  [&](const SoundPropertyT<M>& e) { return e.AudioName == audioName; });
  if (entry == soundList.end() || !entry->audioClip) return;
  audioS->clip = entry->audioClip;
  audioS->loop = entry->loop;
  audioS->pitch = pitch;
  audioS->Play();
}

template <Mode M>
void SoundManagerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

SKYSTEP_FOR_EACH_MODE(SoundManagerT);

}  // namespace game
