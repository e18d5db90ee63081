#include "sdl/sdl_audio.h"

#include "engine/assets.h"

#include <SDL.h>

#include <algorithm>

namespace platform::sdl {

SdlAudio::SdlAudio() = default;

SdlAudio::~SdlAudio() {
  FinishOpening();
  if (device_ != 0) SDL_CloseAudioDevice(device_);  // stops the callback before the mixer goes
  mixer_.reset();
  if (subsystemUp_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio::OpenInBackground() {
  if (opener_.joinable() || ready()) return;
  opener_ = std::thread([this] { open(); });
}

void SdlAudio::FinishOpening() {
  if (opener_.joinable()) opener_.join();
}

void SdlAudio::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error_ = SDL_GetError();
  } else {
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
    // Without a device the subsystem stays up until the destructor: quitting it now waits
    // for SDL's device watcher thread to wake from its sleep, a tenth of a second.
    if (device_ == 0) error_ = SDL_GetError();
    channels_ = have.channels;
    if (device_ != 0) mixer_ = std::make_unique<audio::Mixer>(have.freq, have.channels);
  }
  // The device is still paused, so its callback does not run yet: the mixer is ours.
  std::lock_guard<std::mutex> hold(lock_);
  if (mixer_) {
    mixer_->SetVolume(volume_);
    for (Pending& p : pending_) mixer_->Play(p.source, std::move(p.samples), p.rate, p.loop, p.pitch);
    if (!paused_) SDL_PauseAudioDevice(device_, 0);
  }
  pending_.clear();
  opened_.store(true, std::memory_order_release);
}

template <class Keep>
bool SdlAudio::keptForOpening(Keep keep) {
  if (ready()) return false;
  std::lock_guard<std::mutex> hold(lock_);
  if (ready()) return false;  // the opening takes what was kept under this lock, then says it is done
  keep();
  return true;
}

void SdlAudio::Play(const void* source, const engine::AudioClip& clip, bool loop, float pitch) {
  if (ready() && device_ == 0) return;
  // A copy of the samples: the engine may replace a clip by name while it still plays.
  auto samples = std::make_shared<const std::vector<float>>(clip.samples());
  if (keptForOpening([&] {
        // As the mixer does, a new play on a source cuts the one before.
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [&](const Pending& p) { return p.source == source; }),
                       pending_.end());
        if (pending_.size() < kMaxPending) pending_.push_back({source, std::move(samples), clip.sampleRate, loop, pitch});
      }))
    return;
  if (device_ == 0) return;
  std::vector<audio::Samples> released;
  SDL_LockAudioDevice(device_);
  released = mixer_->Play(source, std::move(samples), clip.sampleRate, loop, pitch);
  SDL_UnlockAudioDevice(device_);
}  // released clips are freed here, off the audio thread and outside the lock

void SdlAudio::SetListenerVolume(float volume) {
  if (keptForOpening([&] { volume_ = volume; })) return;
  if (device_ == 0) return;
  SDL_LockAudioDevice(device_);
  mixer_->SetVolume(volume);
  SDL_UnlockAudioDevice(device_);
}

void SdlAudio::Pause(bool paused) {
  if (keptForOpening([&] { paused_ = paused; })) return;
  if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

int SdlAudio::playingVoices() {
  if (!ready() || device_ == 0) return 0;
  SDL_LockAudioDevice(device_);
  const int voices = mixer_->playingVoices();
  SDL_UnlockAudioDevice(device_);
  return voices;
}

bool SdlAudio::paused() const {
  return ready() && device_ != 0 && SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED;
}

void SdlAudio::callback(void* self, std::uint8_t* stream, int bytes) {
  auto* audio = static_cast<SdlAudio*>(self);
  const int frames = bytes / static_cast<int>(sizeof(float)) / audio->channels_;
  audio->mixer_->Mix(reinterpret_cast<float*>(stream), frames);
}

}  // namespace platform::sdl
