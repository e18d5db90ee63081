#include "screens/sound_manager.h"

namespace game {

void SoundManager::onCreate() {
  _instance = this;
  engine().DontDestroyOnLoad(gameObject());
  audioS = gameObject().GetComponent<engine::AudioSource>();
}

void SoundManager::PlayingSound(const std::string& audioName) {
  if (!audioS) return;
  for (const SoundProperty& entry : soundList) {
    if (!entry.audioClip) continue;  // an empty entry
    if (entry.AudioName != audioName) continue;
    audioS->clip = entry.audioClip;
    audioS->loop = entry.loop;
    audioS->Play();
    return;
  }
}

void SoundManager::onDestroy() {
  if (_instance == this) _instance = nullptr;
}

}  // namespace game
