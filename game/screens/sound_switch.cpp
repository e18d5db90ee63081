#include "screens/sound_switch.h"

#include "core/settings_keys.h"
#include "core/play_sound.h"

namespace game::sound_switch {
namespace {

void showAudible(engine::Engine& e, engine::Button& on, engine::Button& off) {
  e.audio().SetListenerVolume(1.0f);
  off.gameObject().SetActive(false);
  on.gameObject().SetActive(true);
}

void showMuted(engine::Engine& e, engine::Button& on, engine::Button& off) {
  e.audio().SetListenerVolume(0.0f);
  on.gameObject().SetActive(false);
  off.gameObject().SetActive(true);
}

}  // namespace

void Restore(engine::Engine& e, engine::Button& on, engine::Button& off) {
  engine::Settings& store = e.settings();
  if (!store.HasKey(keys::Sound)) return;
  if (store.GetString(keys::Sound) == stored::SoundOn)
    showAudible(e, on, off);
  else
    showMuted(e, on, off);
}

void TurnOff(engine::Engine& e, engine::Button& on, engine::Button& off) {
  on.gameObject().SetActive(false);
  off.gameObject().SetActive(true);
  e.audio().SetListenerVolume(0.0f);
  e.settings().SetString(keys::Sound, stored::SoundOff);
}

void TurnOn(engine::Engine& e, engine::Button& on, engine::Button& off) {
  PlaySound("ButtonClick");
  off.gameObject().SetActive(false);
  on.gameObject().SetActive(true);
  e.audio().SetListenerVolume(1.0f);
  e.settings().SetString(keys::Sound, stored::SoundOn);
}

}  // namespace game::sound_switch
