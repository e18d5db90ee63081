#include "core/sound_manager.h"

#include "core/mode.h"

namespace game {

template <Mode M>
void SoundManagerT<M>::onCreate() {
  _instance = this;
  engine().DontDestroyOnLoad(gameObject());
  audioS = gameObject().template GetComponent<engine::AudioSource>();
}

template <Mode M>
void SoundManagerT<M>::PlayingSound(const std::string& audioName) {
  if (!audioS) return;
  for (const SoundPropertyT<M>& entry : soundList) {
    if (!entry.audioClip) continue;  // an empty entry
    if (entry.AudioName != audioName) continue;
    audioS->clip = entry.audioClip;
    audioS->loop = entry.loop;
    audioS->Play();
    return;
  }
}

template <Mode M>
void SoundManagerT<M>::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

SKYSTEP_FOR_EACH_MODE(SoundManagerT);

}  // namespace game
