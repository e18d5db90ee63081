#include "core/play_sound.h"

#include "core/sound_manager.h"

namespace game {

void PlaySound(const std::string& name, float pitch) {
  if (SoundManager::_instance) SoundManager::_instance->PlayingSound(name, pitch);
}

}  // namespace game
