#include "sdl/sdl_audio.h"

#include "engine/assets.h"

#include <SDL.h>

namespace platform::sdl {

SdlAudio::SdlAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
    return;
  }
  subsystemUp_ = true;
  SDL_AudioSpec want{}, have{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 512;  // about 12 ms a block: short enough for a hit to feel instant
  want.callback = &SdlAudio::callback;
  want.userdata = this;
  // The mixer follows the device's rate and channel count; SDL converts the format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (device_ == 0) {
    // The subsystem stays up until the destructor: quitting it now waits for SDL's device
    // watcher thread to wake from its sleep, a tenth of a second before the first frame.
    error_ = SDL_GetError();
    return;
  }
  channels_ = have.channels;
  mixer_ = std::make_unique<audio::Mixer>(have.freq, have.channels);
  SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // stops the callback before the mixer goes
  mixer_.reset();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::Play(const void* source, const engine::AudioClip& clip, bool loop) {
  if (device_ == 0) return;
  // A copy of the samples: the engine may replace a clip by name while it still plays.
  auto samples = std::make_shared<const std::vector<float>>(clip.samples);
  std::vector<audio::Samples> released;
  SDL_LockAudioDevice(device_);
  released = mixer_->Play(source, std::move(samples), clip.sampleRate, loop);
  SDL_UnlockAudioDevice(device_);
}  // released clips are freed here, off the audio thread and outside the lock

void SdlAudio::SetListenerVolume(float volume) {
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_->SetVolume(volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Pause(bool paused) {
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / audio->channels_;
  audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::sdl
