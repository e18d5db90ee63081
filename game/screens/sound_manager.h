// Every sound of the game is played by name through the one sound manager, on its single
// audio source: a new sound cuts off the one playing.
#pragma once

#include <engine/engine.h>

#include <string>
#include <vector>

namespace game {

struct SoundProperty {
  std::string AudioName;
  const engine::AudioClip* audioClip = nullptr;
  bool loop = false;
};

class SoundManager : public engine::Component {
 public:
  static inline SoundManager* _instance = nullptr;  // the manager that woke most recently

  std::vector<SoundProperty> soundList;

  // Plays the first entry named audioName; a name that matches nothing does nothing.
  void PlayingSound(const std::string& audioName);

  void onCreate() override;
  void onDestroy() override;

 private:
  engine::AudioSource* audioS = nullptr;
};

}  // namespace game
